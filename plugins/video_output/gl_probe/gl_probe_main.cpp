// merova-gl-probe: prints the GL_RENDERER string of an OpenGL context on the platform it is started
// with, and exits 0; exits 1 when no context can be made. merova runs it as a child process so
// that the OpenGL driver, once loaded, never stays in the client's own memory.
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return 1;
    const auto* renderer = context.functions()->glGetString(GL_RENDERER);
    if (!renderer)
        return 1;
    std::printf("%s\n", reinterpret_cast<const char*>(renderer));
    std::fflush(stdout);
    context.doneCurrent();
    return 0;
}

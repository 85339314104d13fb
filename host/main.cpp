#include "engine/engine.h"
#include "host/application_icon.h"
#include "host/engine_arguments.h"
#include "host/engine_window.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <cmath>

#include <cstdio>

#if defined(Q_OS_WIN)
#include "host/win32/win32_host.h"
#endif

namespace {

QStringList toQStringList(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromStdString(argument);
    return list;
}

} // namespace

int main(int argc, char** argv) {
#if defined(Q_OS_WIN)
    merova::win32::attachOutputConsole();
    merova::win32::ComApartment com;
    const auto arguments = merova::win32::collectEngineArguments();
#else
    const auto arguments = merova::engineArgumentsFromArgv(argc, argv);
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("merova"));
    QApplication::setOrganizationName(QStringLiteral("norsel"));
    QApplication::setApplicationVersion(QStringLiteral(MEROVA_HOST_VERSION));
    // The desktop entry of the installed program: Wayland compositors and task bars match the
    // window with it, and so find its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.norsel.merova"));

    const QString dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    auto window = std::make_unique<merova::EngineWindow>(
        merova::EngineProject::fromDataFolder(dataFolder, toQStringList(arguments)));

    QString error;
    if (!window->openWindow(QStringLiteral("merova"), QPoint(10, 10), QSize(1280, 720), &error)) {
        std::fprintf(stderr, "merova: %s\n", qPrintable(error));
        return 1;
    }
    // For the start-up benchmark. Connected before the application's entry runs, so the report comes
    // before any work the application defers to the first frame.
    if (qEnvironmentVariableIsSet("MEROVA_REPORT_FIRST_FRAME")) {
        QObject::connect(window->engine(), &merova::Engine::firstFramePainted, [] {
            std::puts("first-frame");
            std::fflush(stdout);
            if (qEnvironmentVariableIsSet("MEROVA_EXIT_AFTER_FIRST_FRAME"))
                QCoreApplication::quit();
        });
    }
    // Every top-level window without an icon of its own shows the application's, from the first
    // frame on: reading the picture loads every image-format plug-in of Qt's, which that frame does
    // not need.
    QObject::connect(
        window->engine(), &merova::Engine::firstFramePainted, &application,
        [] {
            const QScreen* primaryScreen = QGuiApplication::primaryScreen();
            const double devicePixelRatio = primaryScreen ? primaryScreen->devicePixelRatio() : 1.0;
            QApplication::setWindowIcon(
                merova::applicationIcon(static_cast<unsigned>(std::lround(96.0 * devicePixelRatio))));
        },
        Qt::SingleShotConnection);
    const int code = application.exec();
    window.reset();
    return code;
}

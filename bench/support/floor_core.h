#pragma once

// The floor of the video benchmarks: bare libmpv (linked directly, its default options) drawing into
// a plain widget by the client's render path, the software render API into a QImage painted with
// QPainter, or the OpenGL render API into a QOpenGLWidget. It renders as the client's surface does:
// render calls that do not wait for a frame's display time, frames handed over at that time, a
// repaint only when libmpv has a new frame (not at every render update), on the software path an
// image whose pixels and lines start on 64-byte boundaries and the cheaper scaling profile. A floor
// that slept in its render calls would answer its own requests late; one that skipped the client's
// care would flatter the client.
#include <QString>
#include <QWidget>

#include <mpv/client.h>

#include <memory>
#include <optional>

namespace merova::bench {

class FloorCore {
public:
    // A core with the floor's options, initialised; nothing when libmpv makes none.
    static std::unique_ptr<FloorCore> create();
    ~FloorCore();
    FloorCore(const FloorCore&) = delete;
    FloorCore& operator=(const FloorCore&) = delete;

    // A widget drawing this core's pictures by `renderPath` ("opengl", else software), owned by
    // `parent`. It must go before the core.
    QWidget* makeSurface(const QString& renderPath, QWidget& parent);
    void load(const QString& url);
    // Frames dropped so far by the decoder and by the video output.
    std::optional<long long> droppedFrames() const;
    mpv_handle* handle() const { return m_core; }

private:
    explicit FloorCore(mpv_handle* core) : m_core(core) {}

    mpv_handle* m_core;
};

} // namespace merova::bench

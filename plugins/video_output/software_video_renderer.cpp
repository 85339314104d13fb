/*
 * Draws video on the CPU into a kept image and paints that image into the widget. The constructor
 * ties a render context to the player's core; from then on an update with a new frame only marks
 * the image stale and asks for a repaint, and paintEvent does the rendering. Repaints without a
 * new frame or size reuse the image. Once the context is released, by the player's signal or the
 * destructor, the widget paints black.
 */
#include "plugins/video_output/software_video_renderer.h"

#include "plugins/video_player/mpv_player.h"

#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <new>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)

// libmpv's SIMD paths want the pixel pointer and the stride on 64-byte boundaries.
constexpr std::size_t kAlignment = 64;

QImage alignedImage(const QSize& size) {
    // Rounds the row length up to a multiple of 64: 100 pixels take 400 bytes, which become 448.
    const qsizetype stride = (size.width() * 4 + kAlignment - 1) / kAlignment * kAlignment;
    void* pixels =
        ::operator new (static_cast<std::size_t>(stride * size.height()), std::align_val_t{kAlignment});
    // The image does not own foreign memory by itself, so the cleanup function frees it, with the
    // same alignment it was allocated with.
    return QImage(
        static_cast<uchar*>(pixels), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* data) { ::operator delete (data, std::align_val_t{kAlignment}); }, pixels);
}

// QImage::Format_RGB32 is 0xffRRGGBB in a 32-bit word.
constexpr const char* kPixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "bgr0" : "0rgb";

} // namespace

SoftwareVideoRenderer::SoftwareVideoRenderer(MpvPlayer& player, QWidget* parent)
    : QWidget(parent), m_player(&player), m_relay(this, [this] { onRenderUpdate(); }) {
    // Qt no longer clears the background, so paintEvent has to cover every exposed pixel, bars
    // included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    int error = 0;
    m_context = MpvRenderContext::create(*player.mpv(), player.handle(), params, &error);
    // Returning here skips rendererAttached(), and release() skips rendererDetached() without a
    // context, so the two stay paired.
    if (!m_context) {
        qCWarning(lcVideo) << "software render context refused:" << player.mpv()->errorString(error);
        return;
    }
    m_relay.listenTo(m_context);
    presentFramesWhenDue(*player.mpv(), player.handle());
    // Frames are drawn from memory here, and this path is taken only without a usable GPU: probing
    // the hardware decoders would only delay the first picture.
    if (const int error = player.mpv()->setOptionString(player.handle(), "hwdec", "no"); error < 0)
        qCWarning(lcVideo) << "hwdec refused:" << player.mpv()->errorString(error);
    // Cheaper scaling for CPU rendering; an mpv without the profile keeps its defaults.
    const char* applyProfile[] = {"apply-profile", "sw-fast", nullptr};
    player.mpv()->commandAsync(player.handle(), 0, applyProfile);
    connect(&player, &MpvPlayer::aboutToRelease, this, [this] {
        release();
        update();
    });
    // The stream may have been opened before this surface: its size may be known already.
    std::int64_t videoWidth = 0;
    std::int64_t videoHeight = 0;
    if (player.mpv()->getProperty(player.handle(), "video-params/w", MPV_FORMAT_INT64, &videoWidth) >= 0 &&
        player.mpv()->getProperty(player.handle(), "video-params/h", MPV_FORMAT_INT64, &videoHeight) >= 0)
        setVideoSize(static_cast<int>(videoWidth), static_cast<int>(videoHeight));
    connect(&player, &VideoPlayer::videoParamsChanged, this, &SoftwareVideoRenderer::setVideoSize);
    player.rendererAttached();
}

void SoftwareVideoRenderer::setVideoSize(int width, int height) {
    const QSize size(width, height);
    if (size.isEmpty() || size == m_videoSize)
        return;
    m_videoSize = size;
    // Needed even if the fitted size stays the same, as from 1280x720 to 1920x1080, where
    // paintEvent's size check sees no change.
    m_frameDirty = true;
    update();
}

QRect SoftwareVideoRenderer::pictureRect() const {
    if (m_videoSize.isEmpty())
        return rect();
    // A 1920x1080 video in an 800x600 widget becomes 800x450, placed 75 down.
    const QSize fitted = m_videoSize.scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

SoftwareVideoRenderer::~SoftwareVideoRenderer() {
    release();
}

void SoftwareVideoRenderer::release() {
    // Makes a second call harmless: after aboutToRelease, the destructor finds no context and does
    // not report the detachment again.
    if (!m_context)
        return;
    m_context.reset();
    if (m_player)
        m_player->rendererDetached();
}

void SoftwareVideoRenderer::onRenderUpdate() {
    // The call is queued, so it can arrive after release() has emptied the context.
    if (m_context && (m_context.update() & MPV_RENDER_UPDATE_FRAME)) {
        m_frameDirty = true;
        update(pictureRect());
    }
}

void SoftwareVideoRenderer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    const QRect picture = pictureRect();
    // Rendering happens in device pixels: 800x450 at a ratio of 1.5 gives 1200x675.
    const QSize target = (QSizeF(picture.size()) * ratio).toSize();
    if (!m_context || target.isEmpty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    for (const QRect& bar : event->region().subtracted(picture))
        painter.fillRect(bar, Qt::black);
    // When only bars are exposed, a stale frame stays marked for the next paint that touches the
    // picture.
    if (!event->region().intersects(picture))
        return;
    if (m_frameDirty || m_frame.size() != target)
        renderFrame(target);
    // Lets the device-pixel image cover exactly the logical picture rectangle, without another
    // scaling.
    m_frame.setDevicePixelRatio(ratio);
    painter.drawImage(picture.topLeft(), m_frame);
}

void SoftwareVideoRenderer::renderFrame(const QSize& size) {
    if (m_frame.size() != size)
        m_frame = alignedImage(size);
    int dimensions[2] = {size.width(), size.height()};
    auto stride = static_cast<std::size_t>(m_frame.bytesPerLine());
    int blockForTargetTime = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, dimensions},
        {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>(kPixelFormat)},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &blockForTargetTime},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (const int error = m_context.render(params); error < 0) {
        qCWarning(lcVideo) << "software render failed:" << m_player->mpv()->errorString(error);
        m_frame.fill(Qt::black);
    }
    // Cleared after a failure too, so the black image stays until a new frame or size asks for
    // another attempt.
    m_frameDirty = false;
}

} // namespace merova

/*
 * Picks one way of drawing video and builds the widgets that use it. createSurface() and
 * renderPath() both go through choice(), which decides on its first call and keeps the result in
 * m_path, so later surfaces follow the same path. That first decision may call probedRenderer()
 * and hold up the calling thread; the delayed start in the constructor exists to make such a wait
 * rare.
 */
#include "plugins/video_output/mpv_video_output.h"

#include "plugins/video_output/video_surface.h"
#include "plugins/video_player/mpv_player.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>
#include <QTimer>

#include <utility>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)

std::unique_ptr<QWidget> blackPlaceholder(QWidget* parent) {
    auto placeholder = std::make_unique<QWidget>(parent);
    QPalette black = placeholder->palette();
    black.setColor(QPalette::Window, Qt::black);
    placeholder->setPalette(black);
    placeholder->setAutoFillBackground(true);
    return placeholder;
}

// The cast gives null when there is no application object or only a QCoreApplication. The name is
// then empty, and the constructor schedules no probe.
QString platformName() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::platformName()
                                                                        : QString();
}

} // namespace

MpvVideoOutput::MpvVideoOutput(QObject* parent) : MpvVideoOutput(GlProbe::besideExecutable(), parent) {}

MpvVideoOutput::MpvVideoOutput(GlProbe::Command probe, QObject* parent)
    : VideoOutput(parent), m_forced(qEnvironmentVariable("MEROVA_RENDER_PATH").trimmed().toLower()),
      m_probe(std::move(probe)) {
    const QString platform = platformName();
    if (!platform.isEmpty() && renderPathNeedsProbe(m_forced, platform))
        QTimer::singleShot(kProbeStartDelay, this, [this] { m_probe.start(); });
}

std::unique_ptr<QWidget> MpvVideoOutput::createSurface(VideoPlayer& player, QWidget* parent) {
    // A null cast means another kind of player; both that and a missing core end in the
    // placeholder, before choice() could wait for the probe.
    auto* mpvPlayer = qobject_cast<MpvPlayer*>(&player);
    if (!mpvPlayer || !mpvPlayer->handle()) {
        qCWarning(lcVideo) << "no libmpv core to draw from; showing a black surface";
        return blackPlaceholder(parent);
    }
    return std::make_unique<VideoSurface>(*mpvPlayer, choice(), parent);
}

QString MpvVideoOutput::renderPath() const {
    return renderPathName(choice());
}

RenderPath MpvVideoOutput::choice() const {
    if (!m_path) {
        // The lambda runs only if the decision needs the renderer: with "software" forced, the
        // path is settled without waiting.
        const RenderChoice chosen =
            chooseRenderPath(m_forced, platformName(), [this] { return probedRenderer(); });
        qCInfo(lcVideo).noquote() << "render path:" << renderPathName(chosen.path) << "-" << chosen.reason;
        m_path = chosen.path;
    }
    return *m_path;
}

std::optional<QString> MpvVideoOutput::probedRenderer() const {
    if (!m_probe.hasAnswered())
        qCInfo(lcVideo) << "the first surface waits for the OpenGL probe (at most" << kProbeBound.count()
                        << "ms)";
    return m_probe.renderer(kProbeBound);
}

} // namespace merova

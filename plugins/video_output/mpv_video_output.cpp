#include "plugins/video_output/mpv_video_output.h"

#include "plugins/video_output/video_surface.h"
#include "plugins/video_player/mpv_player.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPalette>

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

} // namespace

std::unique_ptr<QWidget> MpvVideoOutput::createSurface(VideoPlayer& player, QWidget* parent) {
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
        const QString forced = qEnvironmentVariable("MEROVA_RENDER_PATH").trimmed().toLower();
        const RenderChoice chosen =
            chooseRenderPath(forced, QGuiApplication::platformName(), probeOpenGlRenderer);
        qCInfo(lcVideo).noquote() << "render path:" << renderPathName(chosen.path) << "-" << chosen.reason;
        m_path = chosen.path;
    }
    return *m_path;
}

} // namespace merova

#include "plugins/video_player/mpv_video_player_library.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <clocale>

namespace merova {

namespace {
Q_LOGGING_CATEGORY(lcVideo, "merova.video")
}

MpvVideoPlayerLibrary::MpvVideoPlayerLibrary(MpvPlayer::Outputs outputs, QObject* parent)
    : VideoPlayerLibrary(parent), m_outputs(std::move(outputs)) {}

void MpvVideoPlayerLibrary::ensureInitialized() {
    if (!QCoreApplication::instance())
        qCWarning(lcVideo) << "video player initialised before the application object";
    std::setlocale(LC_NUMERIC, "C");
}

std::unique_ptr<VideoPlayer> MpvVideoPlayerLibrary::createPlayer() {
    ensureInitialized();
    return std::make_unique<MpvPlayer>(m_outputs);
}

} // namespace merova

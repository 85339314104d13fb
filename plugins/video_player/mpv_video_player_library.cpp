/*
 * Prepares the process for libmpv and makes players that share one MpvLibrary and one choice of
 * outputs. createPlayer() runs ensureInitialized() itself, so an earlier call only gives loading a
 * head start.
 */
#include "plugins/video_player/mpv_video_player_library.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <clocale>
#include <utility>

namespace merova {

namespace {
Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)
}

MpvVideoPlayerLibrary::MpvVideoPlayerLibrary(MpvPlayer::Outputs outputs, QObject* parent)
    : MpvVideoPlayerLibrary(MpvLibrary::shared(), std::move(outputs), parent) {}

MpvVideoPlayerLibrary::MpvVideoPlayerLibrary(MpvLibrary& library, MpvPlayer::Outputs outputs, QObject* parent)
    : VideoPlayerLibrary(parent), m_library(&library), m_outputs(std::move(outputs)) {}

void MpvVideoPlayerLibrary::ensureInitialized() {
    if (!QCoreApplication::instance())
        qCWarning(lcVideo) << "video player initialised before the application object";
    // The locale belongs to the whole process, so it is set again for each player in case other
    // code changed it.
    std::setlocale(LC_NUMERIC, "C");
    m_library->startLoading();
}

std::unique_ptr<VideoPlayer> MpvVideoPlayerLibrary::createPlayer() {
    ensureInitialized();
    return std::make_unique<MpvPlayer>(*m_library, m_outputs);
}

} // namespace merova

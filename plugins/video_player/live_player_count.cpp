/*
 * Keeps one atomic count for the process; each report prints the value its own increment or
 * decrement returned, even when threads overlap.
 */
#include "plugins/video_player/live_player_count.h"

#include <QLoggingCategory>

#include <atomic>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcPlayers, "merova.video.players", QtWarningMsg)

std::atomic_int livePlayers{0};

void report(int count) {
    qCDebug(lcPlayers).nospace() << "players alive: " << count;
}

} // namespace

LivePlayerCount::LivePlayerCount() {
    report(++livePlayers);
}

LivePlayerCount::~LivePlayerCount() {
    report(--livePlayers);
}

} // namespace merova

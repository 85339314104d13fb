#include "state/wall/wall_page_state.h"

#include "state/home/camera_catalog.h"
#include "state/player_disposal.h"
#include "state/wall/wall_selection.h"

namespace merova {

namespace {

// How long a playing tile may go without its position moving before its stream counts as lost.
constexpr std::chrono::milliseconds kStallLimit{8000};

} // namespace

WallPageState::WallPageState(WallSelection& selection, const CameraCatalog& catalog, PlayerFactory makePlayer,
                             std::shared_ptr<TimerSource> timers, QObject* parent)
    : QObject(parent), m_selection(selection), m_catalog(catalog), m_makePlayer(std::move(makePlayer)),
      m_timers(timers ? std::move(timers) : qtTimerSource()) {
    buildTiles();
}

WallPageState::~WallPageState() {
    releasePlayers();
}

WallLayout WallPageState::layout() const {
    return m_selection.layout();
}

void WallPageState::buildTiles() {
    for (const auto& camera : m_selection.shownCameras(m_catalog.cameras())) {
        Tile tile;
        tile.view.cameraId = camera.id.value_or(QString());
        tile.view.name = camera.displayName.value_or(QString());
        tile.view.marks = TileMarks::forStatus(camera.status);
        tile.liveUrl = camera.streamUrl.value_or(QString());
        tile.player = m_makePlayer();
        VideoPlayer* player = tile.player.get();
        connect(player, &VideoPlayer::playingChanged, this,
                [this, player](bool playing) { onPlaying(player, playing); });
        connect(player, &VideoPlayer::videoParamsChanged, this,
                [this, player](int width, int height) { onVideoParams(player, width, height); });
        connect(player, &VideoPlayer::errorOccurred, this, [this, player] { onError(player); });
        if (!tile.liveUrl.isEmpty()) {
            tile.reconnect = std::make_unique<LiveReconnect>(m_timers, kStallLimit);
            tile.reconnect->setLive(m_shown);
            connect(player, &VideoPlayer::positionChanged, tile.reconnect.get(),
                    &LiveReconnect::positionReported);
            connect(tile.reconnect.get(), &LiveReconnect::attemptRequested, this, [this, player] {
                if (const int index = indexOf(player); index >= 0 && m_shown)
                    startTile(index);
            });
        }
        m_tiles.push_back(std::move(tile));
    }
}

void WallPageState::releasePlayers() {
    for (Tile& tile : m_tiles)
        disposePlayerLater(std::move(tile.player), this);
    m_tiles.clear();
}

void WallPageState::setLayout(WallLayout layout) {
    if (layout == m_selection.layout())
        return;
    m_selection.setLayout(layout);
    emit tilesAboutToBeReplaced();
    releasePlayers();
    buildTiles();
    emit tilesReplaced();
    if (m_shown) {
        for (int index = 0; index < tileCount(); ++index)
            startTile(index);
    }
}

void WallPageState::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    for (int index = 0; index < tileCount(); ++index) {
        if (m_tiles[index].reconnect)
            m_tiles[index].reconnect->setLive(shown);
        if (shown)
            startTile(index);
        else
            m_tiles[index].player->pause();
    }
}

void WallPageState::startTile(int index) {
    Tile& tile = m_tiles[index];
    tile.playing = false;
    tile.hasPicture = false;
    if (tile.liveUrl.isEmpty()) {
        tile.view.picture = WallTileView::Picture::Failed;
        emit tileChanged(index);
        return;
    }
    tile.view.picture = WallTileView::Picture::Connecting;
    tile.player->setVolume(0);
    tile.player->open(tile.liveUrl);
    tile.player->play();
    emit tileChanged(index);
}

void WallPageState::openCameraView(int index) {
    if (index < 0 || index >= tileCount() || m_tiles[index].view.cameraId.isEmpty())
        return;
    emit cameraViewRequested(m_tiles[index].view.cameraId);
}

int WallPageState::indexOf(const VideoPlayer* player) const {
    for (int index = 0; index < tileCount(); ++index) {
        if (m_tiles[index].player.get() == player)
            return index;
    }
    return -1;
}

void WallPageState::onPlaying(VideoPlayer* player, bool playing) {
    const int index = indexOf(player);
    if (index < 0)
        return;
    m_tiles[index].playing = playing;
    setPicture(index);
    reportPlaying(index);
}

void WallPageState::onVideoParams(VideoPlayer* player, int width, int height) {
    const int index = indexOf(player);
    if (index < 0)
        return;
    m_tiles[index].hasPicture = width > 0 && height > 0;
    setPicture(index);
    reportPlaying(index);
}

void WallPageState::reportPlaying(int index) {
    const Tile& tile = m_tiles[index];
    if (tile.reconnect)
        tile.reconnect->playingChanged(tile.playing && tile.hasPicture);
}

void WallPageState::onError(VideoPlayer* player) {
    const int index = indexOf(player);
    if (index < 0)
        return;
    m_tiles[index].view.picture = WallTileView::Picture::Failed;
    emit tileChanged(index);
    if (m_tiles[index].reconnect)
        m_tiles[index].reconnect->playbackFailed();
}

void WallPageState::setPicture(int index) {
    Tile& tile = m_tiles[index];
    // A failed tile stays failed until its next attempt starts it again.
    if (tile.view.picture == WallTileView::Picture::Failed)
        return;
    const auto picture =
        tile.playing && tile.hasPicture ? WallTileView::Picture::Playing : WallTileView::Picture::Connecting;
    if (picture == tile.view.picture)
        return;
    tile.view.picture = picture;
    emit tileChanged(index);
}

} // namespace merova

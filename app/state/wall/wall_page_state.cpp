/*
 * Runs the wall's tiles, each with its own playback session and, if it has a stream address, a
 * reconnect helper. Showing the page or changing the layout while shown starts the tiles. From
 * then on the sessions' signals drive each tile's picture state, and the helper asks for new
 * attempts after trouble. Signals carry the session's pointer, which indexOf() turns into the
 * tile's present index.
 */
#include "state/wall/wall_page_state.h"

#include "state/home/camera_catalog.h"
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

WallPageState::~WallPageState() = default;

WallLayout WallPageState::layout() const {
    return m_selection.layout();
}

void WallPageState::buildTiles() {
    for (const auto& camera : m_selection.shownCameras(m_catalog.cameras()))
        m_tiles.push_back(makeTile(camera));
}

WallPageState::Tile WallPageState::makeTile(const StreamListResponseModel::Model& camera) {
    Tile tile;
    // Missing fields become empty strings, and these have effects later: without an id the tile
    // opens no camera view, without an address it shows Failed.
    tile.view.cameraId = camera.id.value_or(QString());
    tile.view.name = camera.displayName.value_or(QString());
    tile.view.marks = TileMarks::forStatus(camera.status);
    tile.liveUrl = camera.streamUrl.value_or(QString());
    tile.playback = std::make_unique<PlaybackSession>(m_makePlayer());
    // The Tile is moved into the vector after this, so the lambdas hold the session's heap
    // address, which survives the move, and not the tile's.
    const PlaybackSession* playback = tile.playback.get();
    connect(playback, &PlaybackSession::changed, this, [this, playback] { setPicture(playback); });
    connect(playback, &PlaybackSession::failed, this, [this, playback] { onError(playback); });
    if (!tile.liveUrl.isEmpty()) {
        tile.reconnect = std::make_unique<LiveReconnect>(m_timers, kStallLimit);
        // Tiles built by setLayout() may start life on screen, so the helper gets the current
        // state.
        tile.reconnect->setLive(m_shown);
        tile.reconnect->follow(*playback);
        connect(tile.reconnect.get(), &LiveReconnect::attemptRequested, this, [this, playback] {
            // An attempt is dropped while the page is hidden; setShown(true) starts every tile
            // anyway.
            if (const int index = indexOf(playback); index >= 0 && m_shown)
                startTile(index);
        });
    }
    return tile;
}

void WallPageState::setLayout(WallLayout layout) {
    if (layout == m_selection.layout())
        return;
    // Must come before buildTiles(), which asks the selection for the cameras to show.
    m_selection.setLayout(layout);
    emit tilesAboutToBeReplaced();
    // Within a Tile the reconnect helper is declared after the session, so it is destroyed before
    // the session it follows.
    m_tiles.clear();
    buildTiles();
    // Sent before the tiles start, so listeners know the new set before tileChanged() arrives for
    // its indexes.
    emit tilesReplaced();
    if (m_shown) {
        for (int index = 0; index < tileCount(); ++index)
            startTile(index);
    }
}

void WallPageState::setShown(bool shown) {
    if (shown == m_shown)
        return;
    // Stored before the loop, so an attempt requested during it is judged by the new state.
    m_shown = shown;
    for (int index = 0; index < tileCount(); ++index) {
        if (m_tiles[index].reconnect)
            m_tiles[index].reconnect->setLive(shown);
        if (shown)
            startTile(index);
        else
            m_tiles[index].playback->pause();
    }
}

void WallPageState::startTile(int index) {
    Tile& tile = m_tiles[index];
    if (tile.liveUrl.isEmpty()) {
        // With no address there is nothing to open and no reconnect helper, so Failed stays for as
        // long as this tile exists.
        tile.view.picture = WallTileView::Picture::Failed;
        emit tileChanged(index);
        return;
    }
    // Leaves Failed before opening, because setPicture() ignores a failed tile and would never
    // turn it to Playing. An error raised while opening can still set Failed afterwards.
    tile.view.picture = WallTileView::Picture::Connecting;
    tile.playback->setVolume(0);
    tile.playback->openLive(tile.liveUrl);
    tile.playback->play();
    emit tileChanged(index);
}

void WallPageState::openCameraView(int index) {
    if (index < 0 || index >= tileCount() || m_tiles[index].view.cameraId.isEmpty())
        return;
    emit cameraViewRequested(m_tiles[index].view.cameraId);
}

int WallPageState::indexOf(const PlaybackSession* playback) const {
    for (int index = 0; index < tileCount(); ++index) {
        if (m_tiles[index].playback.get() == playback)
            return index;
    }
    // Also the answer for a session whose tile is not in the vector yet, as during makeTile();
    // callers ignore its signal.
    return -1;
}

void WallPageState::onError(const PlaybackSession* playback) {
    const int index = indexOf(playback);
    if (index < 0)
        return;
    // Set before the helper is told, so that an attempt it starts at once is not overwritten with
    // Failed.
    m_tiles[index].view.picture = WallTileView::Picture::Failed;
    emit tileChanged(index);
    if (m_tiles[index].reconnect)
        m_tiles[index].reconnect->playbackFailed();
}

void WallPageState::setPicture(const PlaybackSession* playback) {
    const int index = indexOf(playback);
    if (index < 0)
        return;
    Tile& tile = m_tiles[index];
    // A failed tile stays failed until its next attempt starts it again.
    if (tile.view.picture == WallTileView::Picture::Failed)
        return;
    // The picture of the stream opened last: playing, with its size known since that open.
    const bool playing = playback->isPlaying() && playback->pictureSize().isValid();
    // A session that is not playing counts as Connecting, even if its picture size is known.
    const auto picture = playing ? WallTileView::Picture::Playing : WallTileView::Picture::Connecting;
    // A changed() signal that leaves the picture state alone is not passed on to the page.
    if (picture == tile.view.picture)
        return;
    tile.view.picture = picture;
    emit tileChanged(index);
}

} // namespace merova

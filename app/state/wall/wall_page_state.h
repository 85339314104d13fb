#pragma once

#include "engine/video_player.h"
#include "models/http/get/stream_list_response_model.h"
#include "state/live_reconnect.h"
#include "state/playback_session.h"
#include "state/wall/wall_layout.h"
#include "utilities/tile_marks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace merova {

class CameraCatalog;
class WallSelection;

// What one tile of the wall shows over its picture.
struct WallTileView {
    enum class Picture { Connecting, Playing, Failed };

    QString cameraId;
    QString name;
    TileMarks marks;
    Picture picture = Picture::Connecting;
};

// The live wall's data and logic: one muted playback session per tile on the live playlist of the
// camera it shows, the layout switch, and the tiles' pictures running only while the page is on screen. A
// tile whose stream fails or stalls opens it again as the camera view's live reconnect does. It
// owns the players and releases them all when it goes. The page renders it and forwards input.
class WallPageState final : public QObject {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<VideoPlayer>()>;

    // The tiles are the selection's cameras shown out of the catalog's; their players are made at
    // once and play once the page is shown.
    // A tile whose stream fails or stalls opens it again on the reconnect's schedule, with wake-ups
    // from `timers` (Qt's timers when empty).
    WallPageState(WallSelection& selection, const CameraCatalog& catalog, PlayerFactory makePlayer,
                  std::shared_ptr<TimerSource> timers = nullptr, QObject* parent = nullptr);
    // Schedules the disposal of every player.
    ~WallPageState() override;

    WallLayout layout() const;
    int tileCount() const { return static_cast<int>(m_tiles.size()); }
    const WallTileView& tile(int index) const { return m_tiles.at(index).view; }
    PlaybackSession& playback(int index) const { return *m_tiles.at(index).playback; }

    // Changes the selection's layout and replaces every tile with the cameras it now shows.
    void setLayout(WallLayout layout);
    // Off screen (page covered, window minimised) every player pauses, so nothing decodes; back on
    // screen each opens its live playlist again, so the picture is live rather than where it stopped.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    // Asks for the camera view of the tile's camera.
    void openCameraView(int index);
    // Asks the page to go back as its back button does.
    void requestBack() { emit backRequested(); }

signals:
    // The tiles' surfaces must go now, before the players they draw.
    void tilesAboutToBeReplaced();
    void tilesReplaced();
    void tileChanged(int index);
    void cameraViewRequested(const QString& cameraId);
    void backRequested();

private:
    struct Tile {
        WallTileView view;
        QString liveUrl;
        std::unique_ptr<PlaybackSession> playback;
        std::unique_ptr<LiveReconnect> reconnect;
    };

    void buildTiles();
    Tile makeTile(const StreamListResponseModel::Model& camera);
    void startTile(int index);
    void onError(const PlaybackSession* playback);
    int indexOf(const PlaybackSession* playback) const;
    void setPicture(const PlaybackSession* playback);

    WallSelection& m_selection;
    const CameraCatalog& m_catalog;
    PlayerFactory m_makePlayer;
    std::shared_ptr<TimerSource> m_timers;
    std::vector<Tile> m_tiles;
    bool m_shown = false;
};

} // namespace merova

#pragma once

#include "models/http/get/stream_list_response_model.h"
#include "utilities/grid_layout_math.h"
#include "utilities/tile_marks.h"
#include "widgets/accessibility/painted_items.h"

#include <QAbstractScrollArea>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVector>

#include <optional>
#include <utility>

namespace merova {

class ThumbnailLoader;

// The grid of camera tiles. It paints only the tiles in view and asks the thumbnail loader for the
// pictures in view and one screen further down. Arrow keys, Home/End and Page Up/Down move the
// current tile; Enter or Space presses its play button. A screen reader reads it as a list of its
// tiles: the camera's name, whether it is live or recording, and the actions open and add to wall.
class CameraGrid final : public QAbstractScrollArea, public PaintedItems {
    Q_OBJECT
public:
    static constexpr int kPlayButtonDiameter = 60;
    static constexpr int kMarkSize = 24;

    struct Tile {
        QString id;
        QString name;
        QUrl thumbnail;
        TileMarks marks;

        bool operator==(const Tile&) const = default;
    };

    CameraGrid(ThumbnailLoader* loader, QWidget* parent = nullptr);

    void setCameras(const QVector<StreamListResponseModel::Model>& cameras);
    // Shows only the cameras at these indexes of the list, in list order, from the top; none shows
    // every camera. It outlasts a new camera list, whose indexes past the end it skips.
    void showOnly(std::optional<QVector<int>> cameraIndexes);
    // The tiles shown.
    const QVector<Tile>& tiles() const { return m_tiles; }
    GridLayoutMath layoutMath() const;

    int currentIndex() const { return m_current; }
    // The camera of the current tile, empty without one.
    QString currentCameraId() const;
    void setCurrentIndex(int index);
    // Tiles (first, one past last) meeting the viewport, and those meeting the next screen too.
    std::pair<int, int> visibleRange() const;
    std::pair<int, int> prefetchRange() const;
    // Where the play button of a tile is, in viewport coordinates.
    QRect playButtonRect(int index) const;

    int paintedItemCount() const override { return static_cast<int>(m_tiles.size()); }
    PaintedItem paintedItem(int index) const override;
    void doPaintedItemAction(int index, const QString& action) override;
    int currentPaintedItem() const override { return m_current; }

signals:
    // The play button of the tile with this camera id was pressed (never with an empty id).
    void playRequested(const QString& id);
    // The camera of the current tile changed (empty: no current tile).
    void currentCameraChanged(const QString& id);
    // The context menu of the tile with this camera id is wanted at this point of the screen: a
    // right click on the tile, or the menu key on the current tile.
    void tileMenuRequested(const QString& id, const QPoint& globalPosition);
    // The camera of the tile with this id is wanted on the wall (a screen reader's action).
    void addToWallRequested(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void takeShownTiles();
    void relayout();
    void requestThumbnails();
    void press(int index);
    void paintTile(QPainter& painter, int index, const QRectF& rect);
    void paintThumbnail(QPainter& painter, const Tile& tile, const QRectF& rect) const;
    void paintName(QPainter& painter, const Tile& tile, const QRectF& rect) const;
    void paintMarks(QPainter& painter, const Tile& tile, const QRectF& rect) const;
    QRectF viewportTileRect(int index) const;
    int playButtonAt(const QPoint& point) const;
    void ensureVisible(int index);
    void setCurrent(int index);

    QPointer<ThumbnailLoader> m_loader;
    QVector<Tile> m_allTiles;
    std::optional<QVector<int>> m_shownIndexes;
    QVector<Tile> m_tiles;
    int m_current = -1;
    QString m_reportedCurrentId;
    int m_pressed = -1;
    QPixmap m_liveMark;
    QPixmap m_recordingMark;
};

} // namespace merova

#pragma once

#include "state/wall/wall_page_state.h"
#include "widgets/video_badges.h"

#include <QFrame>

#include <memory>

class QLabel;

namespace merova {

// One tile of the live wall: the video surface of its player with the camera's name and status
// marks over it, and a short note while there is no picture. The surface is its child, so the tile
// must go before the player does.
class WallTile final : public QFrame {
    Q_OBJECT
public:
    explicit WallTile(QWidget* parent = nullptr);

    // The surface the tile's player draws into, at the bottom of the tile.
    void setSurface(std::unique_ptr<QWidget> surface);

    void render(const WallTileView& view);

    QWidget* surface() const { return m_surface; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* liveBadge() const { return m_badges->liveBadge(); }
    QLabel* recordingBadge() const { return m_badges->recordingBadge(); }
    QLabel* note() const { return m_note; }

signals:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeLayers();

    QWidget* m_surface = nullptr;
    VideoBadgeRow* m_badges;
    QLabel* m_name;
    QLabel* m_note;
    QString m_fullName;
};

} // namespace merova

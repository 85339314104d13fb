#pragma once

#include "widgets/video_badges.h"

#include <QFrame>
#include <QPointer>
#include <QVariantAnimation>

class QLabel;
class QPushButton;
class QGraphicsOpacityEffect;

namespace merova {

class CameraDetailPageState;
class CameraInfoPanel;
class SidePanel;

// The camera view's video card: a clipped card with a thin translucent white edge whose layers are,
// from the bottom up, the video surface, the player controls' place, the status badges, the
// "Reconnecting..." note in the middle while the live stream is opened again, the blinking "Go Live" box, the
// recording span, the camera name and the three side panels (information < clip creator < clips).
class CameraVideoCard final : public QFrame {
    Q_OBJECT
public:
    explicit CameraVideoCard(QWidget* parent = nullptr);

    // The surface the player draws into; the card shows it at the bottom and never deletes it (its
    // owner must delete it before the player goes).
    void setSurface(QWidget* surface);
    QWidget* surface() const { return m_surface; }
    // The player controls' overlay, laid over the whole surface below the badges. The card takes it
    // over.
    void setPlayerControls(QWidget* controls);
    QWidget* playerControls() const { return m_controls; }

    void render(const CameraDetailPageState& state);

    QLabel* liveBadge() const { return m_badges->liveBadge(); }
    QLabel* recordingBadge() const { return m_badges->recordingBadge(); }
    QWidget* goLiveBox() const { return m_goLiveBox; }
    QPushButton* goLiveButton() const { return m_goLive; }
    QLabel* recordingStartLabel() const { return m_spanStart; }
    QLabel* recordingEndLabel() const { return m_spanEnd; }
    QLabel* cameraNameLabel() const { return m_name; }
    QLabel* reconnectingLabel() const { return m_reconnecting; }
    SidePanel* infoPanel() const { return m_infoPanel; }
    SidePanel* clipCreatorPanel() const { return m_clipCreatorPanel; }
    SidePanel* clipListPanel() const { return m_clipListPanel; }
    CameraInfoPanel* infoContent() const { return m_infoContent; }
    // Where the clip creator goes: a quarter of the window's height, at the top of its panel.
    QWidget* clipCreatorSlot() const { return m_clipCreatorSlot; }
    // Where the clips table goes: the rest of its panel.
    QWidget* clipListSlot() const { return m_clipListSlot; }

signals:
    void goLivePressed();
    void broadcastPressed(int index);
    void recordingPressed(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildReconnectingNote();
    // Shows or hides the reconnecting note; its coming up is announced to a screen reader.
    void showReconnectingNote(bool shown);
    void buildGoLiveBox();
    void buildSpan();
    void buildName();
    void buildInfoPanel();
    void buildClipPanels();
    void placeLayers();
    void restack();
    void setGoLiveShown(bool shown);

    QPointer<QWidget> m_surface;
    QPointer<QWidget> m_controls;
    VideoBadgeRow* m_badges;
    QLabel* m_reconnecting;
    QWidget* m_goLiveBox;
    QPushButton* m_goLive;
    QGraphicsOpacityEffect* m_goLiveFade;
    QVariantAnimation m_blink;
    QWidget* m_span;
    QLabel* m_spanStart;
    QLabel* m_spanEnd;
    QLabel* m_name;
    QString m_fullName;
    SidePanel* m_infoPanel;
    SidePanel* m_clipCreatorPanel;
    SidePanel* m_clipListPanel;
    CameraInfoPanel* m_infoContent;
    QWidget* m_clipCreatorSlot;
    QWidget* m_clipListSlot;
};

} // namespace merova

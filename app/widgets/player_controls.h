#pragma once

#include "engine/video_player.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;
class QSlider;
class QToolButton;

namespace merova {

// The player's standard controls: a translucent bar along the bottom of a video card with play/pause,
// a position bar and time while the media can seek (recorded playback, not a live stream), volume and
// a full-screen button. It appears while the mouse moves over the card (or a watched surface inside
// it) and hides a while after the last move, unless the mouse rests on the bar itself.
//
// The position follows the player's reports; nothing polls.
class PlayerControls final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultHideDelay{3000};

    // A child of `card`, kept at its bottom edge; starts hidden. The player should outlive the bar;
    // if it does not, the bar's buttons do nothing.
    PlayerControls(VideoPlayer& player, QWidget* card,
                   std::chrono::milliseconds hideDelay = kDefaultHideDelay);

    // Mouse moves over `surface` (the video surface covering the card) show the bar too.
    void watch(QWidget* surface);
    // Chooses the full-screen button's icon: enter or leave full screen.
    void setFullScreen(bool fullScreen);
    std::chrono::milliseconds hideDelay() const;

signals:
    void fullScreenToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void reveal();
    void hideUnlessInUse();
    void placeAtBottom();
    void togglePlaying();
    void setPlaying(bool playing);
    void updateSeekArea();
    void showPosition(double seconds);
    void showTime(double seconds);
    void seekToSlider();
    void showVolume(double percent);

    QPointer<VideoPlayer> m_player;
    QTimer m_hideTimer;
    bool m_hovered = false;
    bool m_playing = false;
    QToolButton* m_playPause;
    QWidget* m_seekArea;
    QSlider* m_position;
    QLabel* m_time;
    QSlider* m_volume;
    QToolButton* m_fullScreenButton;
};

} // namespace merova

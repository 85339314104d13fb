#pragma once

#include "state/clips/watch_clip_screen_state.h"
#include "widgets/logo_title_bar.h"
#include "widgets/window_full_screen.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QPushButton;
class QToolButton;

namespace merova {

class PlayerControls;
class ShortcutRegistry;

// A finished clip in its own player, pushed as a full page over the camera view, whose player it
// leaves alone: a title bar with the way back, the video with the player's controls and the five
// speed buttons over it. A save button in the title bar keeps the clip on disk.
class WatchClipScreen final : public QWidget {
    Q_OBJECT
public:
    // saveName: the name the clip is offered under when saved.
    explicit WatchClipScreen(QString fileUrl, QString saveName = QString(), QWidget* parent = nullptr);
    // The surface goes before the state, whose player it draws.
    ~WatchClipScreen() override;

    WatchClipScreenState& state() const { return *m_state; }
    ShortcutRegistry& shortcuts() const { return *m_shortcuts; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* saveButton() const { return m_save; }
    LogoTitleBar* titleBar() const { return m_titleBar; }
    QWidget* surface() const { return m_surface.get(); }
    const QList<QPushButton*>& speedButtons() const { return m_speedButtons; }

    void setFullScreen(bool fullScreen);
    bool isFullScreen() const { return m_fullScreen.isOn(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void render();
    void placeVideo();
    void close();
    // Leaves full screen first, if on; otherwise closes the screen.
    void goBack();

    std::unique_ptr<WatchClipScreenState> m_state;
    std::unique_ptr<ShortcutRegistry> m_shortcuts;
    std::unique_ptr<QWidget> m_surface;
    LogoTitleBar* m_titleBar;
    QToolButton* m_back;
    QToolButton* m_save;
    QString m_saveName;
    QWidget* m_body;
    QWidget* m_card;
    QWidget* m_speedRow;
    QList<QPushButton*> m_speedButtons;
    PlayerControls* m_controls = nullptr;
    bool m_started = false;
    WindowFullScreen m_fullScreen;
};

} // namespace merova

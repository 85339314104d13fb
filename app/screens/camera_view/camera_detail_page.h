#pragma once

#include "state/camera_view/camera_detail_page_state.h"
#include "widgets/focus_keeper.h"
#include "widgets/logo_title_bar.h"
#include "widgets/window_full_screen.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace merova {

class CameraBottomBar;
class CameraVideoCard;
class OverlayCommandDialogs;
class ShortcutRegistry;
class TimelinePreviewPopup;
class TimelineWidget;

// The screen of one camera, pushed over the home screen: a title bar with the way back, the video
// card and the bottom area, rendered afresh from its state object after every change. Until the
// camera record has arrived it is a black surface with only the back button. In full screen the
// video card is alone on the screen.
class CameraDetailPage final : public QWidget {
    Q_OBJECT
public:
    explicit CameraDetailPage(QString streamId, QWidget* parent = nullptr);
    CameraDetailPage(QString streamId, CameraDetailPageState::Timings timings, QWidget* parent = nullptr);
    // The surface goes before the state, whose player it draws.
    ~CameraDetailPage() override;

    CameraDetailPageState& state() const { return *m_state; }
    ShortcutRegistry& shortcuts() const { return *m_shortcuts; }
    QString streamId() const { return m_state->streamId(); }

    LogoTitleBar* titleBar() const { return m_titleBar; }
    QToolButton* backButton() const { return m_back; }
    QLabel* logo() const { return m_logo; }
    CameraVideoCard* videoCard() const { return m_card; }
    CameraBottomBar* bottomBar() const { return m_bottomBar; }
    // The DVR timeline on screen, if any.
    TimelineWidget* timeline() const;
    // The preview above the timeline of the moment under the pointer.
    TimelinePreviewPopup* timelinePreview() const { return m_previewPopup; }
    QWidget* surface() const { return m_surface.get(); }
    // The player controls' overlay goes over the surface, below the badges; the card takes it over.
    void setPlayerControls(QWidget* controls);

    // Full screen: the window goes full screen with the video card alone in it; leaving restores
    // the window as it was and brings back the title bar and the bottom area.
    void setFullScreen(bool fullScreen);
    void toggleFullScreen() { setFullScreen(!m_fullScreen.isOn()); }
    bool isFullScreen() const { return m_fullScreen.isOn(); }

    // Leaves full screen first, if on; otherwise closes the view, asking first while a clip is
    // being saved.
    void goBack();

signals:
    void fullScreenChanged(bool fullScreen);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildVideo();
    void bindState();
    void bindShortcuts();
    void bindCard();
    void bindBottomBar();
    void buildClipTools();
    void watchClip(const QString& fileUrl, const QString& saveName, const QDateTime& clipStart);
    void render();
    QCoro::Task<> closeAfterAsking();
    void closeView();
    // A new timeline for every day's ranges that arrive.
    void renderTimeline();
    // The state's timeline is about to go: its widget goes first.
    void dropTimelineWidget();
    void renderPreview();

    // Declared before the state: the state's questions go through it until the state is gone.
    std::unique_ptr<OverlayCommandDialogs> m_dialogs;
    std::unique_ptr<CameraDetailPageState> m_state;
    std::unique_ptr<ShortcutRegistry> m_shortcuts;
    // Deleted first (see the destructor): it must not outlive the player.
    std::unique_ptr<QWidget> m_surface;
    LogoTitleBar* m_titleBar;
    QToolButton* m_back;
    QLabel* m_logo;
    CameraVideoCard* m_card;
    CameraBottomBar* m_bottomBar;
    QPointer<TimelineWidget> m_timeline;
    TimelinePreviewPopup* m_previewPopup;
    quint64 m_timelineKey = 0;
    bool m_timelineHadFocus = false;
    bool m_started = false;
    WindowFullScreen m_fullScreen;
    FocusKeeper m_focusKeeper;
};

} // namespace merova

/*
 * Ties one camera's screen to its state object: the page creates the state, the widgets and the
 * shortcuts, and connects them to each other. A press in the video card or the bottom bar calls
 * the state, the state emits changed, and render() pushes the state's contents back into the card,
 * the bar and the timeline. The player and the timeline model belong to the state, so the surface
 * and the timeline widget that draw them have to be destroyed before it. Loading begins with the
 * first show event rather than in the constructor. Leaving goes through goBack(), which ends full
 * screen first and may ask about running clip downloads.
 */
#include "screens/camera_view/camera_detail_page.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_bottom_bar.h"
#include "screens/camera_view/camera_video_card.h"
#include "screens/camera_view/clip_creator_panel.h"
#include "screens/camera_view/clips_table.h"
#include "screens/screen_routes.h"
#include "screens/watch_clip_screen.h"
#include "state/app_context.h"
#include "state/clips/clip_creator_state.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"
#include "utilities/app_assets.h"
#include "widgets/alert_dialog.h"
#include "widgets/app_fonts.h"
#include "widgets/camera_view/date_button.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/camera_view/timeline/timeline_preview_popup.h"
#include "widgets/camera_view/timeline/timeline_widget.h"
#include "widgets/clip_save_dialog.h"
#include "widgets/connectivity_helper.h"
#include "widgets/focus_keeper.h"
#include "widgets/logo_title_bar.h"
#include "widgets/navigator.h"
#include "widgets/player_controls.h"
#include "widgets/shortcut_keys.h"
#include "widgets/side_panel.h"
#include "widgets/video_plugins.h"
#include "widgets/video_zoom_overlay.h"
#include "widgets/view_icons.h"
#include "widgets/window_full_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace merova {

CameraDetailPage::CameraDetailPage(QString streamId, QWidget* parent)
    : CameraDetailPage(std::move(streamId), CameraDetailPageState::Timings(), parent) {}

// Members are initialised in the order the header declares them, whatever the order written here.
// The state takes a reference to the dialogs, and the back button and logo are read from the title
// bar, so each of these must stay declared after what it uses.
CameraDetailPage::CameraDetailPage(QString streamId, CameraDetailPageState::Timings timings, QWidget* parent)
    : QWidget(parent), m_dialogs(std::make_unique<OverlayCommandDialogs>(this)),
      m_state(std::make_unique<CameraDetailPageState>(std::move(streamId),
                                                      VideoPlugins::instance().createPlayer(), *m_dialogs,
                                                      ConnectivityHelper::connectivity(), timings)),
      m_shortcuts(std::make_unique<ShortcutRegistry>()), m_titleBar(new LogoTitleBar(this)),
      m_back(m_titleBar->backButton()), m_logo(m_titleBar->logo()), m_card(new CameraVideoCard(this)),
      m_bottomBar(new CameraBottomBar(this)), m_previewPopup(new TimelinePreviewPopup(this)),
      m_focusKeeper(*this) {
    setObjectName(QStringLiteral("cameraDetailPage"));
    AppFonts::loadBundled();
    build();
    // Needs the state's player and the card, and must come before bindState() makes render()
    // reachable through signals.
    buildVideo();
    bindState();
    bindShortcuts();
    bindCard();
    bindBottomBar();
    buildClipTools();
    // The changed signal reports later changes only, so the first picture is drawn by a direct
    // call.
    render();
}

CameraDetailPage::~CameraDetailPage() {
    // Leaving full screen renders from the state and emits to the controls, so it has to happen
    // before anything below is torn down.
    if (m_fullScreen.isOn())
        setFullScreen(false);
    // The timeline and the surface draw what the state owns.
    delete m_timeline.data();
    // Child widgets are otherwise deleted by the QWidget destructor, after the members are gone.
    // The timeline is such a child, which is why it is deleted by hand above; with no timeline
    // that delete does nothing.
    m_surface.reset();
    m_state.reset();
}

void CameraDetailPage::buildVideo() {
    // The surface is held by m_surface and not left to the widget tree. When a QObject is deleted
    // it leaves its parent, so the card does not delete it a second time.
    m_surface = VideoPlugins::instance().createSurface(m_state->playback().surfacePlayer(), m_card);
    m_surface->setObjectName(QStringLiteral("videoSurface"));
    // eventFilter() watches the surface for the double click that leaves full screen;
    // setPlayerControls() does the same for the controls.
    m_surface->installEventFilter(this);
    m_card->setSurface(m_surface.get());
    auto* controls = new PlayerControls(m_state->playback(), m_card);
    controls->watch(m_surface.get());
    connect(controls, &PlayerControls::fullScreenToggled, this, &CameraDetailPage::toggleFullScreen);
    // The return path of the line above: full screen can also end through the back button or a
    // double click, and the controls learn of it only from this signal.
    connect(this, &CameraDetailPage::fullScreenChanged, controls, &PlayerControls::setFullScreen);
    setPlayerControls(controls);
    // Bottom left, clear of the controls' bar and of the "Go Live" box at the right.
    new VideoZoomOverlay(m_state->playback().zoom(), m_surface.get(), Qt::BottomLeftCorner, QPoint(20, 70));
}

void CameraDetailPage::bindState() {
    CameraDetailPageState* state = m_state.get();
    bindScreenState(*state, this);
    connect(state, &ScreenState::changed, this, &CameraDetailPage::render);
    // Queued: the state may ask while the page is being shown.
    connect(state, &CameraDetailPageState::closeRequested, this, &CameraDetailPage::closeView,
            Qt::QueuedConnection);
    // Must stay a direct connection. The widget holds a reference to the state's timeline and has
    // to be gone when the emit returns; a queued call would come after the timeline was replaced.
    connect(state, &CameraDetailPageState::timelineAboutToBeReplaced, this,
            &CameraDetailPage::dropTimelineWidget);
    connect(&state->preview(), &TimelinePreview::changed, this, &CameraDetailPage::renderPreview);
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this,
            &CameraDetailPage::render);
    connect(state, &CameraDetailPageState::fullScreenToggleRequested, this,
            &CameraDetailPage::toggleFullScreen);
    connect(state, &CameraDetailPageState::backRequested, this, &CameraDetailPage::goBack);
}

void CameraDetailPage::bindShortcuts() {
    addCameraViewShortcuts(*m_shortcuts, *m_state);
    installShortcuts(*m_shortcuts, *this);
    showHelpOnRequest(*m_shortcuts, *this);
}

void CameraDetailPage::bindCard() {
    CameraDetailPageState* state = m_state.get();
    connect(m_back, &QToolButton::clicked, this, &CameraDetailPage::goBack);
    connect(m_card, &CameraVideoCard::goLivePressed, state, &CameraDetailPageState::goLive);
    // The state is the context object as well as the captured pointer, so the connection ends with
    // it and the lambda cannot run on a deleted state.
    connect(m_card, &CameraVideoCard::broadcastPressed, state,
            [state](int index) { state->broadcastCommand(index); });
    connect(m_card, &CameraVideoCard::recordingPressed, state,
            [state](int index) { state->recordingCommand(index); });
    connect(m_card->infoPanel(), &SidePanel::closePressed, state, &CameraDetailPageState::flipInfoPanel);
    connect(m_card->clipCreatorPanel(), &SidePanel::closePressed, state,
            &CameraDetailPageState::flipClipCreator);
    connect(m_card->clipListPanel(), &SidePanel::closePressed, state, &CameraDetailPageState::flipClipList);
}

void CameraDetailPage::bindBottomBar() {
    CameraDetailPageState* state = m_state.get();
    connect(m_bottomBar, &CameraBottomBar::speedPressed, state, &CameraDetailPageState::setPlaybackSpeed);
    connect(m_bottomBar, &CameraBottomBar::clipCreatorPressed, state,
            &CameraDetailPageState::showClipCreator);
    connect(m_bottomBar, &CameraBottomBar::clipListPressed, state, &CameraDetailPageState::showClipList);
    connect(m_bottomBar, &CameraBottomBar::cameraInfoPressed, state, &CameraDetailPageState::showCameraInfo);
    // The strip and the date button both end in setSelectedDvrDay(), so the chosen day is kept in
    // one place whichever of them was used.
    connect(m_bottomBar->dayStrip(), &DayStrip::daySelected, state,
            &CameraDetailPageState::setSelectedDvrDay);
    connect(m_bottomBar->dateButton(), &DateButton::dateConfirmed, state,
            &CameraDetailPageState::setSelectedDvrDay);
    // Runs the other way from the rest of this method: here the state drives the widget.
    connect(state, &CameraDetailPageState::dayStripScrollRequested, m_bottomBar->dayStrip(),
            &DayStrip::scrollToMiddle);
    connect(m_bottomBar, &CameraBottomBar::zoomInPressed, state, [state] { state->zoomTimeline(true); });
    connect(m_bottomBar, &CameraBottomBar::zoomOutPressed, state, [state] { state->zoomTimeline(false); });
}

// The clip tools in their panels; the creator goes with the state.
void CameraDetailPage::buildClipTools() {
    CameraDetailPageState* state = m_state.get();
    // The last argument makes the state the parent, so the creator is deleted with it and its
    // reference to the state stays valid for as long as it lives.
    auto* clipCreator = new ClipCreatorState(*state, *m_dialogs, ConnectivityHelper::connectivity(), state);
    bindScreenState(*clipCreator, this);
    auto* clipCreatorPanel = new ClipCreatorPanel(*clipCreator, *state);
    // The panel is made without a parent; adding it to the slot's layout gives it one. The slot
    // must already have a layout, as the pointer is used unchecked.
    m_card->clipCreatorSlot()->layout()->addWidget(clipCreatorPanel);
    auto* clipsTable = new ClipsTable;
    m_card->clipListSlot()->layout()->addWidget(clipsTable);
    // While there is no live stream the table keeps the camera name it had; a stream without a
    // display name sets it to an empty one.
    const auto showClips = [clipsTable, state] {
        if (const auto* live = state->view().liveStream())
            clipsTable->setCameraName(live->displayName.value_or(QString()));
        // No list and an empty list differ: without a value the table is hidden, with an empty
        // list it is shown with no clips.
        clipsTable->setVisible(state->view().clipList.has_value());
        clipsTable->setClipList(state->view().clipList);
    };
    connect(state, &ScreenState::changed, clipsTable, showClips);
    connect(clipsTable, &ClipsTable::watchClipRequested, this, &CameraDetailPage::watchClip);
    connect(
        clipsTable, &ClipsTable::saveClipRequested, this,
        [this](const QString& fileUrl, const QString& saveName) { saveClip(window(), fileUrl, saveName); });
    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, clipsTable,
            [clipsTable, clipCreatorPanel] {
                clipsTable->retranslate();
                clipCreatorPanel->render();
            });
    // Fills the table once by hand, since changed has not yet been emitted for it.
    showClips();
}

void CameraDetailPage::watchClip(const QString& fileUrl, const QString& saveName,
                                 const QDateTime& clipStart) {
    auto* navigator = Navigator::of(this);
    if (!navigator)
        return;
    auto screen = std::make_unique<WatchClipScreen>(fileUrl, saveName);
    const auto* live = m_state->view().liveStream();
    // Done before the push, because the screen is moved into the navigator and the local pointer
    // is empty afterwards. Without a stream or a display name the origin's name is empty.
    screen->state().setClipOrigin(live ? live->displayName.value_or(QString()) : QString(), clipStart);
    navigator->pushDialogPage(std::move(screen));
}

void CameraDetailPage::build() {
    makeBlackPage(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    auto* cardMargin = new QVBoxLayout;
    cardMargin->setContentsMargins(2, 2, 2, 2);
    cardMargin->addWidget(m_card);
    // The stretch of 1 gives the card all the spare height; the title bar and the bottom bar keep
    // the height they ask for.
    layout->addLayout(cardMargin, 1);
    layout->addWidget(m_bottomBar);
    // Keeps the rest of the page in its place while the card and the bottom area are hidden.
    layout->addStretch(0);
    // Focus given to the page lands on the back button, the one control that is there before the
    // camera record arrives.
    setFocusProxy(m_back);
}

void CameraDetailPage::render() {
    const bool loaded = m_state->view().streamResponse.has_value();
    // Until the camera record is there the screen is black; the back button stays so that the user
    // is never held there.
    m_logo->setVisible(loaded);
    m_card->setVisible(loaded);
    // The bar needs both conditions, the card only the first. Loaded and in full screen, the card
    // shows while the bar and the title bar are hidden; not loaded and out of full screen, only
    // the title bar shows.
    m_bottomBar->setVisible(loaded && !m_fullScreen.isOn());
    m_titleBar->setVisible(!m_fullScreen.isOn());
    // The page takes the keys between its controls: it is named by its camera.
    const auto* live = m_state->view().liveStream();
    setAccessibleName(live && live->displayName ? *live->displayName : Languages::of(this).camera());
    if (loaded) {
        m_card->render(*m_state);
        m_bottomBar->render(*m_state);
        renderTimeline();
    }
}

TimelineWidget* CameraDetailPage::timeline() const {
    return m_timeline;
}

void CameraDetailPage::renderTimeline() {
    TimelineWidgetState* timeline = m_state->timeline();
    // Keeps the present widget while its key matches: one made for key 3 survives every render
    // until the state reports another key. The key counts only when a widget exists, so a first
    // key equal to the initial 0 still gets one. An older widget is not deleted here;
    // dropTimelineWidget() must have done that before.
    if (!m_state->showsTimeline() || !timeline || (m_timeline && m_timelineKey == m_state->timelineKey()))
        return;
    m_timelineKey = m_state->timelineKey();
    m_timeline = new TimelineWidget(*timeline);
    // The preview above the strip tells the time under the pointer.
    m_timeline->setToolTipShown(false);
    m_bottomBar->timelineSlot()->layout()->addWidget(m_timeline);
    // Made after the rest of the page, it would come last in the Tab order: it goes where it shows.
    m_bottomBar->followLayoutInTabOrder();
    // The user was on the timeline before the new day's ranges came: the keys stay with it.
    if (std::exchange(m_timelineHadFocus, false))
        m_timeline->setFocus(Qt::OtherFocusReason);
}

void CameraDetailPage::dropTimelineWidget() {
    // With no widget to drop, a focus remembered from an earlier drop is left as it is for the
    // next timeline.
    if (!m_timeline)
        return;
    // The page's focus keeper catches the focus the widget drops; the new timeline takes it back.
    m_timelineHadFocus = m_timeline->hasFocus();
    // Deleted at once and not with deleteLater(), as the state replaces its timeline right after
    // the signal. The QPointer turns null by itself, which makes renderTimeline() build the next
    // widget.
    delete m_timeline.data();
}

void CameraDetailPage::renderPreview() {
    const TimelinePreview& preview = m_state->preview();
    // A null viewport is passed when the preview is hidden or when the timeline widget has been
    // dropped and not yet rebuilt.
    m_previewPopup->render(preview, preview.isVisible() && m_timeline ? m_timeline->viewport() : nullptr);
}

void CameraDetailPage::setPlayerControls(QWidget* controls) {
    if (controls)
        controls->installEventFilter(this);
    m_card->setPlayerControls(controls);
}

void CameraDetailPage::setFullScreen(bool fullScreen) {
    // A false result ends the call here: no render, no focus change and no signal.
    if (!m_fullScreen.set(*this, fullScreen))
        return;
    // Comes before the focus change: the back button sits in the title bar, which stays hidden
    // until render() shows it again.
    render();
    if (!fullScreen)
        m_back->setFocus(Qt::OtherFocusReason);
    emit fullScreenChanged(fullScreen);
}

void CameraDetailPage::goBack() {
    // One step for each call: from full screen, the first call only returns to the window and a
    // second one closes the view.
    if (m_fullScreen.isOn())
        setFullScreen(false);
    else
        closeAfterAsking();
}

QCoro::Task<> CameraDetailPage::closeAfterAsking() {
    // Clip downloads outlive the view; leaving while one runs asks whether to stop them.
    ClipDownloads& downloads = AppContext::instance().clipDownloads();
    // With nothing running there is no suspension, and the view closes within the same call.
    if (downloads.anyRunning()) {
        // The page can be deleted while the question is open. After the co_await no member may be
        // touched until this pointer has been checked.
        QPointer<CameraDetailPage> self(this);
        const Languages& texts = Languages::of(this);
        const bool stop = co_await m_dialogs->confirm(texts.warning(), texts.clipSaveRunningQuestion(),
                                                      texts.no(), texts.yes());
        // Answering no leaves both the downloads and the view as they are.
        if (!self || !stop)
            co_return;
        downloads.cancelAll();
    }
    closeView();
}

void CameraDetailPage::closeView() {
    if (auto* navigator = Navigator::of(this))
        navigator->pop();
}

void CameraDetailPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Show events come again whenever the page is shown anew. The flag is set before start(), so a
    // show event raised from inside it cannot start the state twice.
    m_started = true;
    m_state->start();
    if (m_state->streamId().isEmpty())
        return;
    // After the first frame; the sequence runs on by itself and stops when the state goes.
    QTimer::singleShot(0, m_state.get(), [state = m_state.get()] { state->runLoadingSequence(); });
}

void CameraDetailPage::keyPressEvent(QKeyEvent* event) {
    // Keys arrive here when the focused child did not accept them. One that no shortcut takes goes
    // to the base class, which passes it on to the parent.
    if (!runLeftoverKey(*m_shortcuts, *event))
        QWidget::keyPressEvent(event);
}

bool CameraDetailPage::eventFilter(QObject* watched, QEvent* event) {
    // Only leaves full screen; in the window a double click goes on to the widget untouched.
    // Returning true keeps the handled click from reaching the surface or the controls as well.
    if (event->type() == QEvent::MouseButtonDblClick && m_fullScreen.isOn() &&
        (watched == m_surface.get() || watched == m_card->playerControls())) {
        setFullScreen(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace merova

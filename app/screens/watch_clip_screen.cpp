#include "screens/watch_clip_screen.h"

#include "languages/languages.h"
#include "screens/screen_routes.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"
#include "utilities/app_assets.h"
#include "widgets/clip_save_dialog.h"
#include "widgets/logo_title_bar.h"
#include "widgets/navigator.h"
#include "widgets/player_controls.h"
#include "widgets/shortcut_keys.h"
#include "widgets/theme/selection_style.h"
#include "widgets/theme/styles.h"
#include "widgets/video_plugins.h"
#include "widgets/video_zoom_overlay.h"
#include "widgets/view_icons.h"
#include "widgets/window_full_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace merova {

namespace {

QString speedLabel(double rate) {
    return QStringLiteral("%1X").arg(rate);
}

} // namespace

WatchClipScreen::WatchClipScreen(QString fileUrl, QString saveName, QWidget* parent)
    : QWidget(parent), m_state(std::make_unique<WatchClipScreenState>(
                           std::move(fileUrl), VideoPlugins::instance().createPlayer())),
      m_shortcuts(std::make_unique<ShortcutRegistry>()), m_titleBar(new LogoTitleBar(this)),
      m_back(m_titleBar->backButton()), m_save(new QToolButton(m_titleBar)), m_saveName(std::move(saveName)),
      m_body(new QWidget(this)), m_card(new QWidget(m_body)), m_speedRow(new QWidget(m_card)) {
    setObjectName(QStringLiteral("watchClipScreen"));
    build();
    m_surface = VideoPlugins::instance().createSurface(m_state->playback().surfacePlayer(), m_card);
    m_surface->setObjectName(QStringLiteral("clipSurface"));
    m_surface->installEventFilter(this);
    m_surface->show();
    m_controls = new PlayerControls(m_state->playback(), m_card);
    m_controls->watch(m_surface.get());
    connect(m_controls, &PlayerControls::fullScreenToggled, this,
            [this] { setFullScreen(!m_fullScreen.isOn()); });
    new VideoZoomOverlay(m_state->playback().zoom(), m_surface.get(), Qt::BottomLeftCorner, QPoint(10, 60));
    m_speedRow->raise();
    connect(m_state.get(), &ScreenState::changed, this, &WatchClipScreen::render);
    bindScreenState(*m_state, this);
    addClipPlayerShortcuts(*m_shortcuts, *m_state);
    installShortcuts(*m_shortcuts, *this);
    showHelpOnRequest(*m_shortcuts, *this);
    connect(m_state.get(), &WatchClipScreenState::fullScreenToggleRequested, this,
            [this] { setFullScreen(!m_fullScreen.isOn()); });
    connect(m_state.get(), &WatchClipScreenState::backRequested, this, &WatchClipScreen::goBack);
    render();
}

WatchClipScreen::~WatchClipScreen() {
    // Leaving full screen touches the title bar, the controls and the surface, so it comes before
    // anything is torn down.
    if (m_fullScreen.isOn())
        setFullScreen(false);
    m_surface.reset();
    m_state.reset();
}

void WatchClipScreen::build() {
    makeBlackPage(*this);

    connect(m_back, &QToolButton::clicked, this, &WatchClipScreen::close);
    m_save->setObjectName(QStringLiteral("clipSave"));
    m_save->setText(Languages::of(this).clipSave());
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFocusPolicy(Qt::StrongFocus);
    m_save->setStyleSheet(theme::clipSaveButtonStyle());
    connect(m_save, &QToolButton::clicked, this, [this] {
        const QString name = m_saveName.isEmpty() ? QUrl(m_state->fileUrl()).fileName() : m_saveName;
        saveClip(window(), m_state->fileUrl(), name);
    });
    m_titleBar->addTrailing(m_save);

    // The divider at the body's right edge.
    m_body->setObjectName(QStringLiteral("clipBody"));
    m_body->setAttribute(Qt::WA_StyledBackground);
    m_body->setStyleSheet(theme::clipBodyStyle());
    m_card->setObjectName(QStringLiteral("clipCard"));
    m_card->setAutoFillBackground(true);
    m_card->setPalette(palette());

    auto* speedLayout = new QHBoxLayout(m_speedRow);
    speedLayout->setContentsMargins(5, 0, 0, 0);
    speedLayout->setSpacing(2);
    for (double rate : WatchClipScreenState::kPlaybackSpeeds) {
        auto* button = new QPushButton(speedLabel(rate), m_speedRow);
        button->setObjectName(QStringLiteral("clipSpeed%1").arg(rate));
        button->setFixedSize(30, 30);
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, rate] { m_state->setPlaybackSpeed(rate); });
        speedLayout->addWidget(button);
        m_speedButtons << button;
    }
    m_speedRow->adjustSize();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_body, 1);
    setFocusProxy(m_back);
    m_body->installEventFilter(this);
}

void WatchClipScreen::render() {
    const double speed = m_state->clipPlaybackSpeed();
    for (int i = 0; i < m_speedButtons.size(); ++i)
        applySelectionStyle(*m_speedButtons[i], WatchClipScreenState::kPlaybackSpeeds[i] == speed,
                            &theme::clipSpeedButtonStyle);
}

// Outside full screen, a body of 1000 x 700 on a page 750 high gives an area of 989 x 690; 0.9 of
// 750 is 675, so the card is 989 x 675 at (5, 5). In full screen the card fills the body.
void WatchClipScreen::placeVideo() {
    // The card sits at the top centre, 5 in from the body, its video 0.9 of the screen high.
    const QRect area = m_body->rect().adjusted(5, 5, -6, -5);
    const int height =
        m_fullScreen.isOn() ? m_body->height() : qMin(area.height(), qRound(this->height() * 0.9));
    const QRect card =
        m_fullScreen.isOn() ? m_body->rect() : QRect(area.left(), area.top(), area.width(), height);
    m_card->setGeometry(card);
    if (m_surface)
        m_surface->setGeometry(m_card->rect());
    // With five buttons the row is 5 + 5 * 30 + 4 * 2 = 163 wide, so on a card 989 wide it starts
    // at 989 - 100 - 163 = 726.
    m_speedRow->move(m_card->width() - 100 - m_speedRow->width(), 0);
}

void WatchClipScreen::setFullScreen(bool fullScreen) {
    if (!m_fullScreen.set(*this, fullScreen))
        return;
    m_titleBar->setVisible(!fullScreen);
    m_controls->setFullScreen(fullScreen);
    placeVideo();
}

void WatchClipScreen::close() {
    if (auto* navigator = Navigator::of(this))
        navigator->pop();
}

void WatchClipScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeVideo();
    // The exchange returns the old flag, so the first show starts the state and a later one, after
    // the page was hidden, only places the video.
    if (std::exchange(m_started, true))
        return;
    m_state->start();
}

void WatchClipScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeVideo();
}

void WatchClipScreen::goBack() {
    if (m_fullScreen.isOn())
        setFullScreen(false);
    else
        close();
}

void WatchClipScreen::keyPressEvent(QKeyEvent* event) {
    if (!runLeftoverKey(*m_shortcuts, *event))
        QWidget::keyPressEvent(event);
}

// The double click is consumed, so the surface does not handle it as well; the body's resize is
// only observed and goes on to the body.
bool WatchClipScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_surface.get() && event->type() == QEvent::MouseButtonDblClick) {
        setFullScreen(!m_fullScreen.isOn());
        return true;
    }
    if (watched == m_body && event->type() == QEvent::Resize)
        placeVideo();
    return QWidget::eventFilter(watched, event);
}

} // namespace merova

/*
 * Draws a translucent control bar along the bottom of a card and ties it both ways to a playback
 * session. Input goes from the buttons and sliders to the session; the session's signals come back
 * to update icons, times and slider values, without turning into new commands. Mouse moves over
 * watched surfaces show the bar and restart a single-shot timer, which hides it again unless it is
 * hovered or its position slider is held. The icons are painted from lines and paths on a 48-unit
 * square.
 */
#include "widgets/player_controls.h"

#include "languages/languages.h"
#include "widgets/line_icon.h"
#include "widgets/theme/styles.h"

#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace merova {

namespace {

constexpr int kIconSide = 28;
constexpr int kVolumeSliderWidth = 90;
constexpr qreal kIconPen = 4;

void fillPath(QPainter& painter, const QPainterPath& path) {
    // The pen still draws the outline over the fill, so a shape comes out half a pen width larger
    // than its path, with rounded corners. The brush stays set for whatever is drawn next.
    painter.setBrush(painter.pen().color());
    painter.drawPath(path);
}

QIcon playIcon() {
    return lineIcon(Qt::white, kIconPen, [](QPainter& painter) {
        QPainterPath triangle;
        triangle.moveTo(16, 11);
        triangle.lineTo(37, 24);
        triangle.lineTo(16, 37);
        triangle.closeSubpath();
        fillPath(painter, triangle);
    });
}

QIcon pauseIcon() {
    return lineIcon(Qt::white, 7, [](QPainter& painter) {
        painter.drawLine(QPointF(17, 13), QPointF(17, 35));
        painter.drawLine(QPointF(31, 13), QPointF(31, 35));
    });
}

// A bar and a triangle pointing away from it: one frame forward, or (mirrored) back.
QIcon frameStepIcon(bool forward) {
    return lineIcon(Qt::white, kIconPen, [forward](QPainter& painter) {
        if (!forward)
            painter.setTransform(QTransform(-1, 0, 0, 1, 48, 0), true);
        QPainterPath triangle;
        triangle.moveTo(12, 13);
        triangle.lineTo(29, 24);
        triangle.lineTo(12, 35);
        triangle.closeSubpath();
        fillPath(painter, triangle);
        painter.drawLine(QPointF(35, 13), QPointF(35, 35));
    });
}

QIcon volumeIcon() {
    return lineIcon(Qt::white, kIconPen, [](QPainter& painter) {
        QPainterPath speaker;
        speaker.moveTo(7, 19);
        speaker.lineTo(15, 19);
        speaker.lineTo(25, 10);
        speaker.lineTo(25, 38);
        speaker.lineTo(15, 29);
        speaker.lineTo(7, 29);
        speaker.closeSubpath();
        fillPath(painter, speaker);
        painter.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree from three o'clock: each wave starts at -50 degrees
        // and sweeps 100, ending at +50, so it opens towards the speaker.
        painter.drawArc(QRectF(21, 16, 14, 16), -50 * 16, 100 * 16);
        painter.drawArc(QRectF(20, 9, 24, 30), -50 * 16, 100 * 16);
    });
}

// Four corners pointing out (enter full screen) or in (leave it): the same ends, other vertices.
QIcon fullScreenIcon(bool leave) {
    return lineIcon(Qt::white, kIconPen, [leave](QPainter& painter) {
        // Only the middle point of each corner moves. The top left one runs (8,18), (8,8), (18,8)
        // when entering, and (8,18), (18,18), (18,8) when leaving.
        const qreal low = leave ? 18 : 8;
        const qreal high = leave ? 30 : 40;
        painter.drawPolyline(QPolygonF{{8, 18}, {low, low}, {18, 8}});
        painter.drawPolyline(QPolygonF{{30, 8}, {high, low}, {40, 18}});
        painter.drawPolyline(QPolygonF{{40, 30}, {high, high}, {30, 40}});
        painter.drawPolyline(QPolygonF{{18, 40}, {low, high}, {8, 30}});
    });
}

// "m:ss", or "h:mm:ss" when the media lasts an hour or more.
QString clockText(double seconds, bool withHours) {
    // Negative, infinite and NaN times count as 0, since converting a non-finite double to an
    // integer is undefined. Fractions are dropped: 3725.9 becomes 3725, shown as "1:02:05" with
    // hours and as "62:05" without.
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? static_cast<qint64>(seconds) : 0;
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole / 60 % 60;
    const qint64 rest = whole % 60;
    if (withHours)
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(minutes, 2, 10, QChar('0'))
            .arg(rest, 2, 10, QChar('0'));
    return QStringLiteral("%1:%2").arg(hours * 60 + minutes).arg(rest, 2, 10, QChar('0'));
}

int milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // QSlider works in int, so times are capped at its maximum in milliseconds, a little under 25
    // days. The minimum is taken as a double, before the cast could overflow.
    return static_cast<int>(std::min(seconds * 1000.0, double(std::numeric_limits<int>::max())));
}

QToolButton* iconButton(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kIconSide, kIconSide));
    button->setCursor(Qt::PointingHandCursor);
    // A click on the button leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The child widgets are created in the initialiser list, so the layout, the connections and the
// first state can rely on them. m_seekArea comes before the slider and label because it is their
// parent.
PlayerControls::PlayerControls(PlaybackSession& playback, QWidget* card, std::chrono::milliseconds hideDelay)
    : QWidget(card), m_playback(&playback), m_playPause(iconButton(QStringLiteral("playPauseButton"), this)),
      m_frameBack(iconButton(QStringLiteral("frameBackButton"), this)),
      m_frameForward(iconButton(QStringLiteral("frameForwardButton"), this)), m_seekArea(new QWidget(this)),
      m_position(new QSlider(Qt::Horizontal, m_seekArea)), m_time(new QLabel(m_seekArea)),
      m_volume(new QSlider(Qt::Horizontal, this)),
      m_fullScreenButton(iconButton(QStringLiteral("fullScreenButton"), this)) {
    setObjectName(QStringLiteral("playerControls"));
    setStyleSheet(theme::playerControlsStyle());
    buildLayout();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(hideDelay);
    connect(&m_hideTimer, &QTimer::timeout, this, &PlayerControls::hideUnlessInUse);
    connectInput();
    followPlayback();
    setFullScreen(false);
    if (card)
        watch(card);
    // An explicit hide keeps the bar from appearing together with its card; reveal() shows it on
    // the first mouse move.
    hide();
}

void PlayerControls::buildLayout() {
    m_position->setObjectName(QStringLiteral("positionSlider"));
    m_position->setFocusPolicy(Qt::NoFocus);
    m_time->setObjectName(QStringLiteral("positionText"));
    auto* seekLayout = new QHBoxLayout(m_seekArea);
    seekLayout->setContentsMargins(0, 0, 0, 0);
    seekLayout->addWidget(m_position, 1);
    seekLayout->addWidget(m_time);

    auto* volumeIconLabel = new QLabel(this);
    volumeIconLabel->setPixmap(volumeIcon().pixmap(QSize(kIconSide, kIconSide)));
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    m_volume->setRange(0, 100);
    m_volume->setFixedWidth(kVolumeSliderWidth);
    m_volume->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_playPause);
    m_frameBack->setIcon(frameStepIcon(false));
    m_frameForward->setIcon(frameStepIcon(true));
    layout->addWidget(m_frameBack);
    layout->addWidget(m_frameForward);
    // The seek area keeps its share of the width when empty, so the volume stays at the right.
    layout->addWidget(m_seekArea, 1);
    layout->addWidget(volumeIconLabel);
    layout->addWidget(m_volume);
    layout->addWidget(m_fullScreenButton);
}

void PlayerControls::connectInput() {
    connect(m_playPause, &QToolButton::clicked, this, &PlayerControls::togglePlaying);
    for (auto [button, forward] : {std::pair(m_frameBack, false), std::pair(m_frameForward, true)}) {
        // The init-capture copies the direction into the lambda, because C++17 does not let a
        // lambda capture a structured binding by its plain name.
        connect(button, &QToolButton::clicked, this, [this, forward = forward] {
            if (m_playback)
                m_playback->stepFrame(forward);
        });
    }
    connect(m_fullScreenButton, &QToolButton::clicked, this, &PlayerControls::fullScreenToggled);
    // A drag only previews the time; the seek waits for the release, so the session is not flooded
    // with one per mouse move. Slider values are milliseconds, the session's times are seconds.
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) { showTime(value / 1000.0); });
    connect(m_position, &QSlider::sliderReleased, this, &PlayerControls::seekToSlider);
    // Clicks on the groove step the slider without a drag; they seek at once.
    connect(m_position, &QSlider::actionTriggered, this, [this](int action) {
        // SliderMove is the action of a drag, which the release handles.
        if (action != QAbstractSlider::SliderMove && !m_position->isSliderDown())
            seekToSlider();
    });
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        if (m_playback)
            m_playback->setVolume(value);
    });
}

void PlayerControls::followPlayback() {
    // The constructor has just been given this session, so it is used without the null test that
    // the later handlers make.
    PlaybackSession& playback = *m_playback;
    connect(&playback, &PlaybackSession::pausedChanged, this, &PlayerControls::showPaused);
    connect(&playback, &PlaybackSession::positionChanged, this, &PlayerControls::showPosition);
    connect(&playback, &PlaybackSession::durationChanged, this, &PlayerControls::updateSeekArea);
    connect(&playback, &PlaybackSession::seekableChanged, this, &PlayerControls::updateSeekArea);
    connect(&playback, &PlaybackSession::volumeChanged, this, &PlayerControls::showVolume);
    connect(&playback, &PlaybackSession::changed, this, &PlayerControls::updateFrameSteps);
    // The signals report later changes only, so the present state is applied once by hand.
    showPaused(playback.isPaused());
    updateFrameSteps();
    showVolume(playback.volume());
    updateSeekArea();
}

void PlayerControls::watch(QWidget* surface) {
    if (!surface)
        return;
    // Without tracking, Qt sends move events only while a mouse button is down, and the bar would
    // not appear on a plain move.
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
    // Other surfaces can be watched for mouse moves too, but only the parent decides where the bar
    // lies.
    if (surface == parentWidget())
        placeAtBottom();
}

void PlayerControls::setFullScreen(bool fullScreen) {
    // Changes the icon only. The button's click is passed on as fullScreenToggled, and whoever
    // switches the mode reports the new state here.
    m_fullScreenButton->setIcon(fullScreenIcon(fullScreen));
}

std::chrono::milliseconds PlayerControls::hideDelay() const {
    return m_hideTimer.intervalAsDuration();
}

bool PlayerControls::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
        reveal();
        break;
    case QEvent::Resize:
        // The bar lies in no layout of the card, so it has to follow the card's size itself.
        if (watched == parentWidget())
            placeAtBottom();
        break;
    default:
        break;
    }
    // The filter just looks on; the events still reach the watched widget.
    return QWidget::eventFilter(watched, event);
}

void PlayerControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The shade darkens downwards, from alpha 90 at the top edge to 190 at the bottom.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 90));
    shade.setColorAt(1, QColor(0, 0, 0, 190));
    painter.fillRect(rect(), shade);
}

void PlayerControls::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Position reports are not drawn while hidden; catch up now.
    if (m_playback)
        showPosition(m_playback->position());
}

void PlayerControls::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    QWidget::enterEvent(event);
}

void PlayerControls::leaveEvent(QEvent* event) {
    m_hovered = false;
    // The countdown starts afresh when the mouse goes, because a timeout during the hover was
    // ignored. A hidden bar needs none.
    if (isVisible())
        m_hideTimer.start();
    QWidget::leaveEvent(event);
}

void PlayerControls::reveal() {
    if (isHidden()) {
        placeAtBottom();
        show();
        raise();
    }
    // Each mouse move restarts the full delay, so the bar goes only after the mouse has rested
    // that long.
    m_hideTimer.start();
}

void PlayerControls::hideUnlessInUse() {
    // The leave event starts the delay again once the mouse goes.
    if (m_hovered || m_position->isSliderDown())
        return;
    hide();
}

void PlayerControls::placeAtBottom() {
    QWidget* card = parentWidget();
    if (!card)
        return;
    const int height = sizeHint().height();
    // Coordinates are relative to the card: in a card of 640 by 360, a hint of 40 gives a strip at
    // y 320, 640 wide.
    setGeometry(0, card->height() - height, card->width(), height);
}

void PlayerControls::togglePlaying() {
    if (m_playback)
        m_playback->togglePause();
}

void PlayerControls::showPaused(bool paused) {
    // The button shows what a click will do, not the present state.
    m_playPause->setIcon(paused ? playIcon() : pauseIcon());
    m_playPause->setToolTip(paused ? tr("Play") : tr("Pause"));
}

void PlayerControls::updateFrameSteps() {
    const Languages& texts = Languages::of(this);
    const bool steps = m_playback && m_playback->canStepFrames();
    // The texts are fetched at each call, so a later call also brings the labels into the language
    // then in force.
    for (auto [button, label] : {std::pair(m_frameBack, texts.shortcutFrameBack()),
                                 std::pair(m_frameForward, texts.shortcutFrameForward())}) {
        button->setEnabled(steps);
        button->setToolTip(label);
        button->setAccessibleName(label);
    }
}

void PlayerControls::updateSeekArea() {
    // Media without a positive duration, or that cannot seek, has no meaningful range, so slider
    // and time are both hidden.
    const bool seekable = m_playback && m_playback->isSeekable() && m_playback->duration() > 0;
    if (seekable) {
        // The range goes first, since QSlider clamps a value to the range it has at that moment.
        m_position->setRange(0, milliseconds(m_playback->duration()));
        showPosition(m_playback->position());
    }
    m_position->setVisible(seekable);
    m_time->setVisible(seekable);
}

void PlayerControls::showPosition(double seconds) {
    // A report during a drag would pull the handle away from the mouse.
    if (!isVisible() || !m_position->isVisibleTo(this) || m_position->isSliderDown())
        return;
    // setValue emits neither sliderReleased nor actionTriggered, so following the playback does
    // not cause a seek.
    m_position->setValue(milliseconds(seconds));
    showTime(seconds);
}

void PlayerControls::showTime(double seconds) {
    const double duration = m_playback ? m_playback->duration() : 0.0;
    // The duration decides the form of both times, so they match and the text does not change
    // shape on the way: 65 seconds into two hours reads "0:01:05 / 2:00:00".
    const bool withHours = duration >= 3600;
    // QLabel repaints only when the text differs, so a report per frame costs little.
    m_time->setText(clockText(seconds, withHours) + QStringLiteral(" / ") + clockText(duration, withHours));
}

void PlayerControls::seekToSlider() {
    if (m_playback)
        m_playback->seekTo(m_position->sliderPosition() / 1000.0);
}

void PlayerControls::showVolume(double percent) {
    // Without the blocker, valueChanged would send the rounded number back to the session: 42.6
    // would show as 43 and then be set to 43. A volume above 100 shows as 100 and is likewise not
    // written back.
    const QSignalBlocker echo(m_volume);
    m_volume->setValue(static_cast<int>(std::lround(std::isfinite(percent) ? percent : 0.0)));
}

} // namespace merova

/*
 * Stacks what is shown over a camera's video in one card: the player's surface, its controls,
 * badges, notes, labels and side panels. The constructor builds the layers once; after that
 * render() copies the page state into texts, visibility and open panels and ends with
 * placeLayers(), which positions the layers by hand because the card has no layout of its own.
 * Resizing runs placeLayers() again. The stacking order is kept apart in restack(), which must
 * follow each change of surface or controls. Presses leave the card as signals.
 */
#include "screens/camera_view/camera_video_card.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/camera_view/camera_info_panel.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "widgets/accessibility/accessible_role.h"
#include "widgets/plain_label.h"
#include "widgets/side_panel.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/video_badges.h"

#include <QAccessible>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace merova {

namespace {

// The contents margin and the pen of the painted edge share this width, so a surface laid into
// contentsRect() stops where the edge begins.
constexpr int kEdgeWidth = 2;
constexpr int kBlinkMs = 1500;

QLabel* spanLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setStyleSheet(theme::recordingSpanLabelStyle());
    addDarkShadow(label);
    return label;
}

// A whole day of the recording span, in the pattern of the language of the texts.
QString recordingDay(qint64 secondsSinceEpoch) {
    // The pattern follows LocalizationScope's locale, and the instant is moved to local time
    // before its day is taken. Day 5 of month 3 starts with 05.03 in Turkish and with 03.05 in
    // other languages.
    const bool turkish = LocalizationScope::instance().locale().language() == QLocale::Turkish;
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch)
        .toLocalTime()
        .toString(turkish ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("MM.dd.yyyy"));
}

} // namespace

// Members are initialised in the order the header declares them, and this list depends on it:
// m_goLiveBox comes before the button and fade parented to it, m_span before its two labels, and
// m_infoPanel before the content that needs its content() widget.
CameraVideoCard::CameraVideoCard(QWidget* parent)
    : QFrame(parent), m_badges(new VideoBadgeRow(theme::kCameraViewBadges, this)),
      m_reconnecting(new QLabel(this)), m_goLiveBox(new QWidget(this)),
      m_goLive(new QPushButton(m_goLiveBox)), m_goLiveFade(new QGraphicsOpacityEffect(m_goLiveBox)),
      m_span(new QWidget(this)), m_spanStart(spanLabel(m_span)), m_spanEnd(spanLabel(m_span)),
      m_name(plainLabel(this)), m_infoPanel(new SidePanel(this)), m_clipCreatorPanel(new SidePanel(this)),
      m_clipListPanel(new SidePanel(this)), m_infoContent(new CameraInfoPanel(m_infoPanel->content())),
      m_clipCreatorSlot(new QWidget), m_clipListSlot(new QWidget) {
    setObjectName(QStringLiteral("videoCard"));
    setContentsMargins(kEdgeWidth, kEdgeWidth, kEdgeWidth, kEdgeWidth);
    m_badges->setObjectName(QStringLiteral("statusBadges"));
    buildReconnectingNote();
    buildGoLiveBox();
    buildSpan();
    buildName();
    buildInfoPanel();
    buildClipPanels();
    restack();
}

void CameraVideoCard::buildReconnectingNote() {
    m_reconnecting->setObjectName(QStringLiteral("reconnectingNote"));
    // Presses on the note go through to whatever lies under it, so it does not block the controls
    // while it is up.
    m_reconnecting->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_reconnecting->setAlignment(Qt::AlignCenter);
    m_reconnecting->setStyleSheet(theme::reconnectingNoteStyle());
    // A screen reader speaks it as an alert when it comes up, once: renders while it stays up
    // announce nothing.
    setAccessibleRole(*m_reconnecting, QAccessible::AlertMessage);
    // The explicit hide makes isHidden() true, so the first showReconnectingNote(true) counts as
    // coming up.
    m_reconnecting->hide();
}

void CameraVideoCard::showReconnectingNote(bool shown) {
    // This has to be read before setVisible() changes it. isHidden() reports the label's own flag,
    // whereas isVisible() would also be false while the card itself is off screen, and each render
    // then would announce the note again.
    const bool comesUp = shown && m_reconnecting->isHidden();
    m_reconnecting->setVisible(shown);
    if (comesUp) {
        QAccessibleEvent alert(m_reconnecting, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void CameraVideoCard::buildGoLiveBox() {
    // The "Go Live" box blinks: it fades in over 1.5 s, again and again.
    m_goLiveBox->setObjectName(QStringLiteral("goLiveBox"));
    m_goLiveBox->setAttribute(Qt::WA_StyledBackground);
    m_goLiveBox->setStyleSheet(theme::goLiveBoxStyle());
    m_goLive->setObjectName(QStringLiteral("goLiveButton"));
    m_goLive->setCursor(Qt::PointingHandCursor);
    auto* boxLayout = new QVBoxLayout(m_goLiveBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_goLive);
    // The effect fades the box together with the button inside it, and the box takes ownership of
    // the effect.
    m_goLiveBox->setGraphicsEffect(m_goLiveFade);
    m_blink.setStartValue(0.0);
    m_blink.setEndValue(1.0);
    m_blink.setDuration(kBlinkMs);
    m_blink.setLoopCount(-1);
    // The animation only produces numbers; this passes them on as opacity. With the default linear
    // curve the box is at 0.5 after 750 ms, and each new loop drops back to 0.0.
    connect(&m_blink, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_goLiveFade->setOpacity(value.toDouble()); });
    connect(m_goLive, &QPushButton::clicked, this, &CameraVideoCard::goLivePressed);
    m_goLive->hide();
    m_goLiveBox->hide();
}

void CameraVideoCard::buildSpan() {
    // Recording span, right-aligned at the top right corner.
    m_span->setObjectName(QStringLiteral("recordingSpan"));
    m_span->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spanStart->setObjectName(QStringLiteral("recordingStart"));
    m_spanEnd->setObjectName(QStringLiteral("recordingEnd"));
    auto* spanColumn = new QVBoxLayout(m_span);
    spanColumn->setContentsMargins(0, 0, 0, 0);
    spanColumn->setSpacing(4);
    spanColumn->addWidget(m_spanStart, 0, Qt::AlignRight);
    spanColumn->addWidget(m_spanEnd, 0, Qt::AlignRight);
    m_span->hide();
}

void CameraVideoCard::buildName() {
    m_name->setObjectName(QStringLiteral("cameraName"));
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setStyleSheet(theme::overVideoLabelStyle(theme::text::kLarge));
    addDarkShadow(m_name);
}

void CameraVideoCard::buildInfoPanel() {
    m_infoPanel->setObjectName(QStringLiteral("infoPanel"));
    auto* infoLayout = new QVBoxLayout(m_infoPanel->content());
    infoLayout->setContentsMargins(5, 10, 5, 0);
    // The content widget was already created as a child of content(); the stretch below keeps it
    // at the top of the panel.
    infoLayout->addWidget(m_infoContent);
    infoLayout->addStretch(1);
    // Signal to signal: the pressed index is passed on unchanged.
    connect(m_infoContent, &CameraInfoPanel::broadcastPressed, this, &CameraVideoCard::broadcastPressed);
    connect(m_infoContent, &CameraInfoPanel::recordingPressed, this, &CameraVideoCard::recordingPressed);
}

void CameraVideoCard::buildClipPanels() {
    // The clip tools' places: empty until the clip creator and the clips table are put in.
    m_clipCreatorPanel->setObjectName(QStringLiteral("clipCreatorPanel"));
    m_clipListPanel->setObjectName(QStringLiteral("clipListPanel"));
    m_clipCreatorSlot->setObjectName(QStringLiteral("clipCreatorSlot"));
    // The slot gets an empty layout of its own so that a widget put in later can fill it.
    new QVBoxLayout(m_clipCreatorSlot);
    m_clipCreatorSlot->layout()->setContentsMargins(0, 0, 0, 0);
    auto* creatorLayout = new QVBoxLayout(m_clipCreatorPanel->content());
    creatorLayout->setContentsMargins(0, 0, 0, 0);
    // The slot was created without a parent and gets one here, from the widget this layout belongs
    // to. Its size is fixed by placeLayers(), so it is aligned rather than stretched.
    creatorLayout->addWidget(m_clipCreatorSlot, 0, Qt::AlignTop | Qt::AlignHCenter);
    creatorLayout->addStretch(1);
    m_clipListSlot->setObjectName(QStringLiteral("clipListSlot"));
    new QVBoxLayout(m_clipListSlot);
    m_clipListSlot->layout()->setContentsMargins(0, 0, 0, 0);
    auto* listLayout = new QVBoxLayout(m_clipListPanel->content());
    listLayout->setContentsMargins(0, 0, 0, 0);
    // Unlike the creator's slot this one takes the stretch, and with it the full height of the
    // panel.
    listLayout->addWidget(m_clipListSlot, 1);
}

void CameraVideoCard::setSurface(QWidget* surface) {
    // Held through a QPointer, which turns null when the owner deletes the surface, so
    // placeLayers() and restack() can go on running without it.
    m_surface = surface;
    if (surface) {
        surface->setParent(this);
        // setParent() hides a widget, so the surface has to be shown again explicitly.
        surface->show();
    }
    placeLayers();
    restack();
}

void CameraVideoCard::setPlayerControls(QWidget* controls) {
    // The bar places, shows and hides itself over the card.
    m_controls = controls;
    if (controls)
        controls->setParent(this);
    // A newly parented child lands on top of its siblings; without this the controls would cover
    // the badges and side panels.
    restack();
}

void CameraVideoCard::render(const CameraDetailPageState& state) {
    const Languages& texts = Languages::of(this);
    const CameraViewSession& view = state.view();

    m_badges->showMarks(state.showsLiveBadge(), state.showsRecordingBadge());

    // Text and accessible name are set before the note is shown, so that the alert finds them in
    // the current language.
    m_reconnecting->setText(texts.reconnecting());
    m_reconnecting->setAccessibleName(texts.reconnecting());
    showReconnectingNote(state.reconnecting());

    m_goLive->setText(texts.goLive());
    setGoLiveShown(!state.isLiveMode());

    const bool span = state.showsRecordingSpan();
    if (span) {
        // Both dereferences are unchecked: they rely on showsRecordingSpan() being true only when
        // the range and its model are there. A missing end of the range falls back to second 0 of
        // the epoch.
        const auto& range = *view.dvrTotalRange->model;
        m_spanStart->setText(texts.startOfRecording() + QLatin1Char(' ') +
                             recordingDay(range.from.value_or(0)));
        m_spanEnd->setText(texts.endOfRecording() + QLatin1Char(' ') + recordingDay(range.to.value_or(0)));
        m_span->adjustSize();
    }
    m_span->setVisible(span);

    const auto* live = view.liveStream();
    // The whole name is kept because each placeLayers() call fits it anew to the width then free.
    // Without a live stream or a display name it is empty.
    m_fullName = live ? live->displayName.value_or(QString()) : QString();

    m_infoContent->render(state);
    m_infoPanel->setOpen(view.isInfoPanelOpen);
    m_clipCreatorPanel->setOpen(view.isClipCreatorOpen);
    m_clipListPanel->setOpen(view.isClipListOpen);
    // Comes last because the new texts change the sizes of the layers, and the span's visibility
    // decides how much width is left for the name.
    placeLayers();
}

void CameraVideoCard::setGoLiveShown(bool shown) {
    // In live mode the box holds nothing and so takes no room.
    m_goLive->setVisible(shown);
    m_goLiveBox->setVisible(shown);
    // A render while the box is already blinking leaves the running fade alone instead of starting
    // it over.
    if (shown && m_blink.state() != QAbstractAnimation::Running)
        m_blink.start();
    else if (!shown)
        m_blink.stop();
}

void CameraVideoCard::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeLayers();
}

void CameraVideoCard::placeLayers() {
    // The numbers below assume a card of 800 by 450: the margin of 2 leaves an inner area with
    // left and top 2, right 797 and bottom 447. QRect's right() and bottom() name the last pixel
    // inside, hence the + 1 wherever a distance is measured from those edges.
    const QRect inner = contentsRect();
    if (m_surface)
        m_surface->setGeometry(inner);
    m_badges->move(inner.left() + 20, inner.top() + 50);
    // Each layer is resized to its text before it is moved, since its position is worked out from
    // its size. A note of 200 by 40 has its centre at (99, 19) and goes to (399 - 99, 224 - 19),
    // which is (300, 205).
    m_reconnecting->adjustSize();
    m_reconnecting->move(inner.center() - m_reconnecting->rect().center());
    m_goLiveBox->adjustSize();
    // A box of 100 by 40 goes to x = 798 - 50 - 100 = 648 and y = 448 - 80 - 40 = 328.
    m_goLiveBox->move(inner.right() + 1 - 50 - m_goLiveBox->width(),
                      inner.bottom() + 1 - 80 - m_goLiveBox->height());
    m_span->adjustSize();
    m_span->move(inner.right() + 1 - 10 - m_span->width(), inner.top() + 10);
    // The span must already be in place, as the name ends 10 pixels before it. A span 200 wide
    // sits at x = 588, so the name runs from 22 to 578 and gets 556; without a span it gets 777 -
    // 22 = 755. On a very narrow card the width stops at 0.
    const int nameRight = m_span->isVisible() ? m_span->x() - 10 : inner.right() - 20;
    const int nameWidth = std::max(0, nameRight - (inner.left() + 20));
    placeOverVideo(*m_name, m_fullName, QPoint(inner.left() + 20, inner.top() + 10), nameWidth);
    // The clip creator's area is a quarter of the window's height.
    m_clipCreatorSlot->setFixedSize(SidePanel::kOpenWidth, window()->height() / 4);
}

void CameraVideoCard::restack() {
    // raise() puts a widget above its siblings, so the order of these calls is the stacking order:
    // the surface at the bottom, then the controls, then the list, whose last entry ends on top.
    if (m_surface)
        m_surface->lower();
    if (m_controls)
        m_controls->raise();
    for (QWidget* layer :
         {static_cast<QWidget*>(m_badges), static_cast<QWidget*>(m_reconnecting), m_goLiveBox, m_span,
          static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_infoPanel),
          static_cast<QWidget*>(m_clipCreatorPanel), static_cast<QWidget*>(m_clipListPanel)})
        layer->raise();
}

void CameraVideoCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The black ground shows wherever no surface covers it.
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(theme::colour::videoEdge, kEdgeWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the rectangle is drawn in by 1, half the pen's width of 2.
    // The whole stroke then falls on the outer two pixels instead of being cut in half by the
    // widget's border.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 1, 1);
}

} // namespace merova

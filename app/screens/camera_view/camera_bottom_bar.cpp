#include "screens/camera_view/camera_bottom_bar.h"

#include "languages/languages.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/camera_view/recording_days.h"
#include "widgets/camera_view/date_button.h"
#include "widgets/camera_view/day_strip.h"
#include "widgets/theme/selection_style.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/view_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace merova {

namespace {

constexpr double kTimelineWidthShare = 0.9;

QPushButton* panelButton(const QIcon& icon, const QColor& colour, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(20, 20));
    button->setMinimumSize(120, 36);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(theme::panelButtonStyle(colour));
    return button;
}

QToolButton* zoomButton(const QIcon& icon, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(36, 36));
    button->setFixedSize(theme::kZoomButtonSide, theme::kZoomButtonSide);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(theme::zoomButtonStyle());
    return button;
}

QWidget* emptySlot(const QString& name, QWidget* parent) {
    auto* slot = new QWidget(parent);
    slot->setObjectName(name);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    return slot;
}

} // namespace

CameraBottomBar::CameraBottomBar(QWidget* parent)
    : QWidget(parent), m_speedGroup(new QWidget(this)), m_speedLabel(new QLabel(m_speedGroup)),
      m_clipCreator(panelButton(scissorsIcon(Qt::white), theme::colour::clipCreatorButton,
                                QStringLiteral("clipCreatorButton"), this)),
      m_clipList(panelButton(listIcon(Qt::white), theme::colour::clipListButton,
                             QStringLiteral("clipListButton"), this)),
      m_cameraInfo(panelButton(videoCameraIcon(Qt::white), theme::colour::cameraInfoButton,
                               QStringLiteral("cameraInfoButton"), this)),
      m_timelineRow(new QWidget(this)),
      m_zoomOut(zoomButton(zoomOutIcon(Qt::white), QStringLiteral("zoomOut"), m_timelineRow)),
      m_zoomIn(zoomButton(zoomInIcon(Qt::white), QStringLiteral("zoomIn"), m_timelineRow)),
      m_timelineSlot(emptySlot(QStringLiteral("timelineSlot"), m_timelineRow)),
      m_dayStripSlot(emptySlot(QStringLiteral("dayStripSlot"), this)),
      m_dateButtonSlot(emptySlot(QStringLiteral("dateButtonSlot"), this)),
      m_dayStrip(new DayStrip(m_dayStripSlot)), m_dateButton(new DateButton(m_dateButtonSlot)) {
    setObjectName(QStringLiteral("cameraBottomBar"));
    buildSpeedGroup();
    buildTimelineRow();
    connect(m_clipCreator, &QPushButton::clicked, this, &CameraBottomBar::clipCreatorPressed);
    connect(m_clipList, &QPushButton::clicked, this, &CameraBottomBar::clipListPressed);
    connect(m_cameraInfo, &QPushButton::clicked, this, &CameraBottomBar::cameraInfoPressed);

    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(2);
    topRow->addSpacing(10);
    topRow->addWidget(m_speedGroup);
    topRow->addStretch(1);
    topRow->addWidget(m_clipCreator);
    topRow->addWidget(m_clipList);
    topRow->addWidget(m_cameraInfo);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(5, 4, 5, 4);
    column->setSpacing(0);
    column->addLayout(topRow);
    column->addWidget(m_timelineRow);
    column->addWidget(m_dayStripSlot);
    column->addSpacing(5);
    column->addWidget(m_dateButtonSlot);
    m_dayStripSlot->layout()->addWidget(m_dayStrip);
    m_dateButtonSlot->layout()->addWidget(m_dateButton);
    m_dateButtonSlot->layout()->setAlignment(m_dateButton, Qt::AlignHCenter);
    followLayoutInTabOrder();
}

// Row by row as laid out: the speeds and the panel buttons, the timeline's row (the timeline the page
// put into its slot between the zoom buttons), the days, the date. The day buttons are made once with
// the strip and only change their days; a timeline made later (each day has its own) comes last in
// the window's order until this runs again.
void CameraBottomBar::followLayoutInTabOrder() {
    QList<QWidget*> order(m_speedButtons.cbegin(), m_speedButtons.cend());
    order << m_clipCreator << m_clipList << m_cameraInfo << m_zoomOut;
    if (QLayoutItem* timeline = m_timelineSlot->layout()->itemAt(0); timeline && timeline->widget())
        order << timeline->widget();
    order << m_zoomIn;
    for (QPushButton* day : m_dayStrip->findChildren<QPushButton*>())
        order << day;
    order << m_dateButton;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void CameraBottomBar::buildSpeedGroup() {
    // The label and a button per rate of recorded playback.
    m_speedGroup->setObjectName(QStringLiteral("speedGroup"));
    m_speedLabel->setStyleSheet(theme::whiteTextStyle(theme::text::kBody));
    auto* speedRow = new QHBoxLayout(m_speedGroup);
    speedRow->setContentsMargins(0, 0, 0, 0);
    speedRow->setSpacing(4);
    speedRow->addWidget(m_speedLabel);
    for (const double rate : CameraDetailPageState::kPlaybackSpeeds) {
        auto* button = new QPushButton(QStringLiteral("%1X").arg(rate), m_speedGroup);
        button->setObjectName(QStringLiteral("speed%1").arg(rate));
        button->setFixedSize(30, 30);
        button->setProperty("rate", rate);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, rate] { emit speedPressed(rate); });
        speedRow->addWidget(button);
        m_speedButtons << button;
    }
}

void CameraBottomBar::buildTimelineRow() {
    // Zoom out, the timeline's box, zoom in, centred.
    m_timelineRow->setObjectName(QStringLiteral("timelineRow"));
    m_timelineSlot->setAttribute(Qt::WA_StyledBackground);
    m_timelineSlot->setStyleSheet(theme::timelineSlotStyle());
    m_timelineSlot->setFixedHeight(80);
    auto* timelineLayout = new QHBoxLayout(m_timelineRow);
    timelineLayout->setContentsMargins(0, 4, 0, 0);
    timelineLayout->setSpacing(2);
    timelineLayout->addStretch(1);
    timelineLayout->addWidget(m_zoomOut);
    timelineLayout->addWidget(m_timelineSlot);
    timelineLayout->addWidget(m_zoomIn);
    timelineLayout->addStretch(1);
    connect(m_zoomOut, &QToolButton::clicked, this, &CameraBottomBar::zoomOutPressed);
    connect(m_zoomIn, &QToolButton::clicked, this, &CameraBottomBar::zoomInPressed);
}

void CameraBottomBar::render(const CameraDetailPageState& state) {
    const Languages& texts = Languages::of(this);
    const CameraViewSession& view = state.view();
    const bool recordings = state.recordingWindowUsable();

    m_speedLabel->setText(texts.speed());
    m_zoomIn->setAccessibleName(texts.shortcutZoomIn());
    m_zoomOut->setAccessibleName(texts.shortcutZoomOut());
    for (QPushButton* button : std::as_const(m_speedButtons))
        applySelectionStyle(*button, button->property("rate").toDouble() == state.playbackSpeed(),
                            &theme::speedButtonStyle);
    m_speedGroup->setVisible(recordings);
    m_clipCreator->setText(texts.createClip());
    m_clipList->setText(texts.clips());
    m_cameraInfo->setText(texts.camera());

    m_timelineRow->setVisible(state.showsTimeline());
    m_dayStripSlot->setVisible(recordings);
    m_dateButtonSlot->setVisible(recordings);
    if (recordings) {
        const auto window = RecordedDayWindow::of(view.dvrTotalRange);
        m_dayStrip->setDays(calendarDays(state.selectedDvrDay(), window), dateLocale());
        m_dateButton->setChoice(state.selectedDvrDay(), dvrStartDay(window), dvrEndDay(window), localeType(),
                                dateLocale());
    }
}

void CameraBottomBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The timeline's box takes 0.9 of the window's width, the zoom buttons the rest.
    const int width = qRound(window()->width() * kTimelineWidthShare);
    const int room = this->width() - 10 - 2 * (m_zoomOut->width() + 2);
    m_timelineSlot->setFixedWidth(std::max(0, std::min(width, room)));
}

} // namespace merova

/*
 * Builds a fixed row of checkable buttons inside a sideways scroll area and writes a list of days
 * onto them. The constructor creates the buttons once; setDays changes only their look, text and
 * state, so index i means the same day in m_buttons and m_days. A click goes through press, which
 * checks the stored day again and reports it by daySelected. The selection does not move on a
 * click: the blue button changes when a later setDays brings another selected day.
 */
#include "widgets/camera_view/day_strip.h"

#include "languages/languages.h"
#include "widgets/accessibility/accessible_role.h"

#include "widgets/drag_scrolling.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcDays, "merova.camera", QtWarningMsg)

constexpr int kButtonSideMargin = 2;
constexpr int kScrollBarHeight = 8;

// Black leaves the switch by break instead of returning, so a value outside the enum also ends at
// a defined colour.
QColor groundOf(DayColour colour) {
    switch (colour) {
    case DayColour::Blue:
        return theme::colour::blue;
    case DayColour::Red:
        return theme::colour::recordedDay;
    case DayColour::Black:
        break;
    }
    return theme::colour::black;
}

} // namespace

DayStrip::DayStrip(QWidget* parent) : QWidget(parent), m_scroll(new QScrollArea(this)), m_row(new QWidget) {
    setObjectName(QStringLiteral("dayStrip"));
    auto* rowLayout = new QHBoxLayout(m_row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (int i = 0; i < kStripDayCount; ++i) {
        auto* button = new QPushButton(m_row);
        button->setObjectName(QStringLiteral("day%1").arg(i));
        button->setFixedSize(kButtonWidth, kButtonHeight);
        // Checked: the displayed day, as a screen reader tells it; a press only asks for a day.
        button->setCheckable(true);
        rowLayout->addSpacing(kButtonSideMargin);
        rowLayout->addWidget(button);
        rowLayout->addSpacing(kButtonSideMargin);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Qt toggles a checkable button before it emits clicked, so the state is put back to
            // what m_days says. The size test comes first, as a button without a day has no entry
            // to read.
            m_buttons[i]->setChecked(i < m_days.size() && m_days[i].isSelected);
            press(i);
        });
        m_buttons << button;
    }
    // Each day takes 60 + 2 * 2 = 64 pixels. The row gets its size here because the scroll area is
    // told not to resize it.
    m_row->setFixedSize(kStripDayCount * (kButtonWidth + 2 * kButtonSideMargin), kButtonHeight);
    setAccessibleRole(*m_row, QAccessible::List);

    m_scroll->setObjectName(QStringLiteral("dayStripScroll"));
    m_scroll->setWidget(m_row);
    m_scroll->setWidgetResizable(false);
    // Centred while the viewport is wider than the row.
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(theme::dayStripScrollStyle(kScrollBarHeight));
    m_scroll->viewport()->setAutoFillBackground(false);
    // 30 for the buttons, 8 for the scroll bar and 2 more make 40 pixels, whether or not the bar
    // is showing.
    m_scroll->setFixedHeight(kButtonHeight + kScrollBarHeight + 2);
    DragScroller::install(m_scroll);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

void DayStrip::setDays(const QList<CalendarDay>& days, const QLocale& locale) {
    if (days == m_days && locale == m_locale)
        return;
    m_days = days;
    m_locale = locale;
    const Languages& texts = Languages::of(this);
    m_row->setAccessibleName(texts.accessibleRecordingDays());
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons[i];
        if (i >= days.size()) {
            button->hide();
            continue;
        }
        const CalendarDay& day = days[i];
        button->setStyleSheet(theme::dayButtonStyle(groundOf(day.colour())));
        // Applies the new style sheet now, so that the font metrics below measure with the font
        // the button will draw in.
        button->ensurePolished();
        const QString text = dayButtonText(day.day, locale);
        const int room = kButtonWidth - 2 * theme::kDayButtonPadding - 2;
        button->setText(button->fontMetrics().elidedText(text, Qt::ElideRight, room));
        button->setToolTip(text);
        button->setChecked(day.isSelected);
        button->setAccessibleName(QStringLiteral("%1, %2").arg(
            locale.toString(day.day.date(), QLocale::LongFormat),
            day.hasRecords ? texts.timelineRecorded() : texts.timelineNotRecorded()));
        button->setProperty("dayKey", day.dayKey);
        button->setEnabled(day.hasRecords);
        button->setCursor(day.hasRecords ? Qt::PointingHandCursor : Qt::ArrowCursor);
        button->show();
    }
}

void DayStrip::press(qsizetype index) {
    if (index >= m_days.size() || !m_days[index].hasRecords)
        return;
    // A copy, not a reference: a slot of daySelected may call setDays, which replaces m_days while
    // the signal is still being delivered.
    const QDateTime day = m_days[index].day;
    qCDebug(lcDays).noquote() << day.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    emit daySelected(day);
}

QPropertyAnimation* DayStrip::scrollAnimation() const {
    return m_animation;
}

void DayStrip::scrollToMiddle() {
    if (!isVisible())
        return;
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    // Two running animations would both write the bar's value. A finished one deletes itself and
    // leaves the QPointer null.
    if (m_animation)
        m_animation->stop();
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(kScrollMilliseconds);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(bar->value());
    // Read once at the start: a maximum of 340 gives a goal of 170, and a resize during the
    // animation does not change it.
    animation->setEndValue(bar->maximum() / 2);
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace merova

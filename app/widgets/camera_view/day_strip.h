#pragma once

#include "state/camera_view/recording_days.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QPushButton;
class QScrollArea;

namespace merova {

// The strip of day buttons under the timeline: one button per day of calendarDays(), in a row that
// scrolls sideways. The displayed day is blue, recorded days red, the others black; only recorded
// days react. New days are written into the same buttons, so a rebuild keeps the scroll position;
// the position starts at the left end and moves only by scrollToMiddle().
class DayStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 60;
    static constexpr int kButtonHeight = 30;
    static constexpr int kScrollMilliseconds = 1000;

    explicit DayStrip(QWidget* parent = nullptr);

    void setDays(const QList<CalendarDay>& days, const QLocale& locale);
    const QList<CalendarDay>& days() const { return m_days; }
    QList<QPushButton*> buttons() const { return m_buttons; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The running scroll animation, if any.
    QPropertyAnimation* scrollAnimation() const;

public slots:
    // Moves the scroll position to half its greatest extent over a second, at an even pace, which
    // brings the displayed day (the middle button) to the middle. Nothing while the strip is hidden.
    void scrollToMiddle();

signals:
    void daySelected(const QDateTime& day);

private:
    void press(qsizetype index);

    QScrollArea* m_scroll;
    QWidget* m_row;
    QList<QPushButton*> m_buttons;
    QList<CalendarDay> m_days;
    QLocale m_locale;
    QPointer<QPropertyAnimation> m_animation;
};

} // namespace merova

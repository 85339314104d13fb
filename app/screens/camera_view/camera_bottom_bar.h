#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace merova {

class CameraDetailPageState;
class DateButton;
class DayStrip;

// The camera view's bottom area: the speed group and the three panel buttons, then the timeline
// row, the day strip and the date button. The timeline, the day strip and the date button are
// places (timelineSlot, dayStripSlot, dateButtonSlot) their widgets are put into.
class CameraBottomBar final : public QWidget {
    Q_OBJECT
public:
    explicit CameraBottomBar(QWidget* parent = nullptr);

    void render(const CameraDetailPageState& state);

    QWidget* speedGroup() const { return m_speedGroup; }
    QList<QPushButton*> speedButtons() const { return m_speedButtons; }
    QPushButton* clipCreatorButton() const { return m_clipCreator; }
    QPushButton* clipListButton() const { return m_clipList; }
    QPushButton* cameraInfoButton() const { return m_cameraInfo; }
    QWidget* timelineRow() const { return m_timelineRow; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    // 80 high, 0.9 of the window's width, with an empty layout for the timeline.
    QWidget* timelineSlot() const { return m_timelineSlot; }
    // Puts the controls in the Tab order as laid out, with the timeline the slot holds in its row.
    void followLayoutInTabOrder();
    // The places of the day strip and the date button, and the two themselves.
    QWidget* dayStripSlot() const { return m_dayStripSlot; }
    QWidget* dateButtonSlot() const { return m_dateButtonSlot; }
    DayStrip* dayStrip() const { return m_dayStrip; }
    DateButton* dateButton() const { return m_dateButton; }

signals:
    void speedPressed(double rate);
    void clipCreatorPressed();
    void clipListPressed();
    void cameraInfoPressed();
    void zoomOutPressed();
    void zoomInPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildSpeedGroup();
    void buildTimelineRow();

    QWidget* m_speedGroup;
    QLabel* m_speedLabel;
    QList<QPushButton*> m_speedButtons;
    QPushButton* m_clipCreator;
    QPushButton* m_clipList;
    QPushButton* m_cameraInfo;
    QWidget* m_timelineRow;
    QToolButton* m_zoomOut;
    QToolButton* m_zoomIn;
    QWidget* m_timelineSlot;
    QWidget* m_dayStripSlot;
    QWidget* m_dateButtonSlot;
    DayStrip* m_dayStrip;
    DateButton* m_dateButton;
};

} // namespace merova

#pragma once

#include <QObject>
#include <QPoint>

class QAbstractScrollArea;

namespace merova {

// Lets the user scroll an area by dragging its content with the left mouse button. A press and
// release without movement (within the platform's drag distance) stays a click. A drag that a child
// control takes for itself (selecting text in a field, moving a slider) is left to that control.
class DragScroller final : public QObject {
    Q_OBJECT
public:
    // Installs itself on the area's viewport and lives as long as the area.
    static DragScroller* install(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DragScroller(QAbstractScrollArea* area);

    QAbstractScrollArea* m_area;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QPoint m_startValues;
};

} // namespace merova

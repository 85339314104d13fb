#include "widgets/drag_scrolling.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace merova {

DragScroller* DragScroller::install(QAbstractScrollArea* area) {
    return area ? new DragScroller(area) : nullptr;
}

DragScroller::DragScroller(QAbstractScrollArea* area) : QObject(area), m_area(area) {
    // Presses that the content leaves unhandled travel up to the viewport, so its filter sees them.
    area->viewport()->installEventFilter(this);
}

bool DragScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_area->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        m_dragging = false;
        m_pressPosition = mouse->globalPosition().toPoint();
        m_startValues = {m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value()};
        // The moves that follow go to the widget under the press and travel up to the viewport
        // unless that widget takes them (a text field selecting text).
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || !mouse->buttons().testFlag(Qt::LeftButton))
            return false;
        const QPoint moved = mouse->globalPosition().toPoint() - m_pressPosition;
        if (!m_dragging && moved.manhattanLength() < QApplication::startDragDistance())
            return false;
        m_dragging = true;
        m_area->horizontalScrollBar()->setValue(m_startValues.x() - moved.x());
        m_area->verticalScrollBar()->setValue(m_startValues.y() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        // The end of a drag is no click.
        const bool wasDragging = m_dragging;
        m_dragging = false;
        return wasDragging;
    }
    default:
        return false;
    }
}

} // namespace merova

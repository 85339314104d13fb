#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace merova {

// One item that a view paints itself (a camera tile, a recorded range of the timeline), as a
// screen reader is told about it.
struct PaintedItem {
    QString name;
    QString description;
    QAccessible::Role role = QAccessible::ListItem;
    QAccessible::State state;
    // In the view's coordinates; empty where the item is scrolled out of sight.
    QRect rect;
    // The names of what the item can do: QAccessibleActionInterface's standard names, or texts of
    // the active language for actions of the view's own.
    QStringList actions;
};

// What a view that paints its items tells about them; the view's accessible interface asks it.
class PaintedItems {
public:
    virtual ~PaintedItems() = default;
    virtual int paintedItemCount() const = 0;
    virtual PaintedItem paintedItem(int index) const = 0;
    virtual void doPaintedItemAction(int index, const QString& action) = 0;
    // The item the keyboard is on, or -1.
    virtual int currentPaintedItem() const { return -1; }
    // What the view as a whole can do, named as the items' actions are.
    virtual QStringList paintedViewActions() const { return {}; }
    virtual void doPaintedViewAction(const QString&) {}
};

// Registers the accessible interfaces of the views that paint their items (once; later calls do
// nothing). A widget that implements PaintedItems and names itself with one of the class names
// given here is then read as a list of its items.
void installPaintedItemsAccessibility();

// What a view reports when its items change: the whole list anew, one item's name or state, or the
// keyboard going to an item.
void announceItemsReset(QWidget* view);
void announceItemChanged(QWidget* view, int index, QAccessible::Event change);
void announceCurrentItem(QWidget* view, int index);

} // namespace merova

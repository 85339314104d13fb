/*
 * Presents a view that paints its own items to assistive technology as a list with children. The
 * factory gives such a view an interface whose children are created on demand and registered with
 * Qt, while the facts about an item are fetched from the view through PaintedItems at each
 * question. Children stand for positions, not for particular items, so a view has to call
 * announceItemsReset() when its list changes. The announce functions do nothing while
 * accessibility is inactive.
 */
#include "widgets/accessibility/painted_items.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <mutex>

namespace merova {

namespace {

// PaintedItems is no QObject, so the cast goes through the C++ type information. A null view or a
// widget that does not implement it gives null.
PaintedItems* itemsOf(QWidget* view) {
    return dynamic_cast<PaintedItems*>(view);
}

// One painted item; it reads the item from its view at every question, so it is never stale.
class PaintedItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PaintedItemAccessible(QWidget* view, int index) : m_view(view), m_index(index) {}

    int index() const { return m_index; }
    QWidget* view() const { return m_view; }

    bool isValid() const override {
        // A reader may hold the interface after its view was destroyed, when the QPointer reads
        // null, or after the list became shorter. The questions about the item's content check
        // this first.
        PaintedItems* items = m_view ? itemsOf(m_view) : nullptr;
        return items && m_index < items->paintedItemCount();
    }
    // No QObject stands behind a painted item, so events name it by its view and child index, as
    // send() does.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const PaintedItem item = current();
        if (t == QAccessible::Name)
            return item.name;
        if (t == QAccessible::Description)
            return item.description;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect local = current().rect;
        // Accessibility works in screen coordinates: an item at (10, 20) in a view whose corner is
        // at (100, 200) is reported at (110, 220). An item out of sight keeps an empty rectangle.
        return local.isEmpty() ? QRect() : QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isValid() ? current().role : QAccessible::NoRole; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The view's own state comes first; the flags set after it replace whatever the view put
        // in them.
        state = current().state;
        state.focusable = true;
        state.invisible = current().rect.isEmpty();
        state.offscreen = state.invisible;
        state.focused = m_view->hasFocus() && itemsOf(m_view)->currentPaintedItem() == m_index;
        return state;
    }
    // Readers reach the actions through this cast; without it the names below would not be found.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return isValid() ? current().actions : QStringList(); }
    void doAction(const QString& action) override {
        // The list is asked again at this moment, so an action the item no longer offers is
        // ignored.
        if (isValid() && current().actions.contains(action))
            itemsOf(m_view)->doPaintedItemAction(m_index, action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Needs isValid() to hold: without a view there is nothing to read from, and the index would
    // go to the view unchecked.
    PaintedItem current() const { return itemsOf(m_view)->paintedItem(m_index); }

    QPointer<QWidget> m_view;
    int m_index;
};

// The view: a list whose children are its painted items, made when first asked for.
class PaintedItemsViewAccessible final : public QAccessibleWidget {
public:
    explicit PaintedItemsViewAccessible(QWidget* view) : QAccessibleWidget(view, QAccessible::List) {}
    ~PaintedItemsViewAccessible() override { forgetChildren(); }

    int childCount() const override { return items() ? items()->paintedItemCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // value() gives 0 for an index that was not asked for yet. A known child is returned
        // again, so a reader meets the same interface for the same position.
        if (const auto id = m_children.value(index))
            return QAccessible::accessibleInterface(id);
        auto* item = new PaintedItemAccessible(widget(), index);
        // Registration hands the object to Qt's cache, and the hash keeps its id for
        // forgetChildren() to delete it by. The hash is mutable because children are made inside a
        // const query.
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const PaintedItemAccessible*>(child);
        return item && item->view() == widget() ? item->index() : QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The first item that contains the point wins. Items out of sight have empty rectangles
        // and cannot match.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* item = child(i); item->rect().contains(x, y))
                return item;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int current = items() ? items()->currentPaintedItem() : -1;
        // An item has the focus only while the view itself has it; the current index alone is not
        // enough.
        return widget()->hasFocus() && current >= 0 ? child(current) : nullptr;
    }
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() + (items() ? items()->paintedViewActions() : QStringList());
    }
    void doAction(const QString& action) override {
        // The view's own actions are tried first, so a name shared with the base class goes to the
        // view.
        if (items() && items()->paintedViewActions().contains(action))
            items()->doPaintedViewAction(action);
        else
            QAccessibleWidget::doAction(action);
    }
    // The items went: the next question makes them anew.
    void forgetChildren() {
        // Deletes the interfaces as well as their registration, so pointers to these children must
        // not be used afterwards.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

private:
    PaintedItems* items() const { return itemsOf(widget()); }

    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* paintedItemsFactory(const QString& className, QObject* object) {
    auto* view = qobject_cast<QWidget*>(object);
    // Asked once for each class of the object's chain: answered for its own class only.
    if (!view || !itemsOf(view) || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new PaintedItemsViewAccessible(view);
}

void send(QWidget* view, QAccessible::Event type, int child) {
    QAccessibleEvent event(view, type);
    // A child of -1 leaves the event about the view itself.
    if (child >= 0)
        event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installPaintedItemsAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&paintedItemsFactory); });
}

void announceItemsReset(QWidget* view) {
    if (!QAccessible::isActive())
        return;
    // The old children go before the event is sent, so questions that it prompts meet new ones.
    if (auto* list = dynamic_cast<PaintedItemsViewAccessible*>(QAccessible::queryAccessibleInterface(view)))
        list->forgetChildren();
    // The bridge tells each child of a reordered list as added: one more event per item would
    // tell each twice.
    send(view, QAccessible::ObjectReorder, -1);
}

void announceItemChanged(QWidget* view, int index, QAccessible::Event change) {
    if (QAccessible::isActive())
        send(view, change, index);
}

void announceCurrentItem(QWidget* view, int index) {
    // Without the focus test, a change of the current item in a view the keyboard is not in would
    // draw the reader there.
    if (QAccessible::isActive() && view->hasFocus() && index >= 0)
        send(view, QAccessible::Focus, index);
}

} // namespace merova

/*
 * Makes a widget's accessible state carry a busy flag that is kept in a dynamic property of the
 * widget. setAccessibleBusy() installs the factory once and sets the property; the factory takes
 * on widgets that have it, and their interface reads it at each state query.
 */
#include "widgets/accessibility/accessible_busy.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QVariant>
#include <QWidget>

#include <mutex>

namespace merova {

namespace {

constexpr char kBusyProperty[] = "merovaAccessibleBusy";

// The widget's usual interface with busy read afresh from the widget.
class BusyWidgetAccessible final : public QAccessibleWidget {
public:
    explicit BusyWidgetAccessible(QWidget* widget)
        : QAccessibleWidget(widget,
                            qobject_cast<QDialog*>(widget) ? QAccessible::Dialog : QAccessible::Client) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = widget()->property(kBusyProperty).toBool();
        return state;
    }
};

QAccessibleInterface* busyFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // A widget without the property gets null here, which leaves it to other factories and Qt's
    // default.
    if (!widget || className != QLatin1String(object->metaObject()->className()) ||
        !widget->property(kBusyProperty).isValid())
        return nullptr;
    return new BusyWidgetAccessible(widget);
}

} // namespace

void setAccessibleBusy(QWidget& widget, bool busy) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&busyFactory); });
    const QVariant before = widget.property(kBusyProperty);
    widget.setProperty(kBusyProperty, busy);
    // The first call just stores the flag; later ones announce a real change. The property is set
    // before the event, so a reader that asks in response gets the new value.
    if (before.isValid() && before.toBool() != busy) {
        QAccessible::State changed;
        // Marks which state changed, not its new value, so it is true for both directions.
        changed.busy = true;
        QAccessibleStateChangeEvent event(&widget, changed);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace merova

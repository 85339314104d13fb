/*
 * Lets a widget carry its accessible role in a dynamic property, which a factory installed once
 * turns into an interface. The role is read when the interface is created, so setting it later
 * does not alter an existing one.
 */
#include "widgets/accessibility/accessible_role.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include <mutex>

namespace merova {

namespace {

constexpr char kRoleProperty[] = "merovaAccessibleRole";

QAccessibleInterface* roleFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QVariant role = widget->property(kRoleProperty);
    // Widgets that were given no role are left to other factories.
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role) {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&roleFactory); });
    widget.setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace merova

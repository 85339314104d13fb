#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace merova {

class Languages;

// One keyboard action of a screen: a stable name, the keys that run it (the first is the one shown
// in the help list), its label, whether it may run now, and what it does.
struct ShortcutAction {
    QString name;
    QList<QKeySequence> keys;
    std::function<QString(const Languages&)> label;
    // Empty: always enabled.
    std::function<bool()> enabled;
    std::function<void()> run;

    bool isEnabled() const { return !enabled || enabled(); }
};

// The keyboard actions of one screen. No key runs two actions: an action whose name or any key is
// taken already is refused whole. The screen's widget turns the keys into shortcuts and hands
// every press back here.
class ShortcutRegistry final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False, adding nothing, when the name or one of the keys is in use or the action has no key.
    bool add(ShortcutAction action);

    // Runs the action of the key when it is enabled; answers whether one ran.
    bool trigger(const QKeySequence& key);
    // The same by the action's name.
    bool triggerByName(const QString& name);

    const std::vector<ShortcutAction>& actions() const { return m_actions; }
    const ShortcutAction* find(const QKeySequence& key) const;

    // Asks the screen for the list of its shortcuts: the help actions of every screen end here.
    void requestHelp() { emit helpRequested(); }

signals:
    void helpRequested();

private:
    const ShortcutAction* findByName(const QString& name) const;

    std::vector<ShortcutAction> m_actions;
};

} // namespace merova

/*
 * Keeps a screen's actions in a vector and searches it in order, by key or by name. add() refuses
 * repeated names and keys, so a lookup has one possible match at most. Running by name goes
 * through the action's first key, so both ways meet in trigger() and its enabled check.
 */
#include "state/shortcut_registry.h"

#include <algorithm>

namespace merova {

bool ShortcutRegistry::add(ShortcutAction action) {
    if (action.keys.isEmpty() || findByName(action.name) != nullptr)
        return false;
    for (qsizetype i = 0; i < action.keys.size(); ++i) {
        const QKeySequence& key = action.keys[i];
        // indexOf() gives the first position, so a key listed at 0 and again at 2 is refused when
        // i is 2.
        if (key.isEmpty() || find(key) != nullptr || action.keys.indexOf(key) != i)
            return false;
    }
    m_actions.push_back(std::move(action));
    return true;
}

const ShortcutAction* ShortcutRegistry::find(const QKeySequence& key) const {
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(),
                                    [&](const ShortcutAction& action) { return action.keys.contains(key); });
    // The pointer leads into m_actions and may dangle after a later add().
    return found == m_actions.cend() ? nullptr : &*found;
}

const ShortcutAction* ShortcutRegistry::findByName(const QString& name) const {
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(),
                                    [&](const ShortcutAction& action) { return action.name == name; });
    return found == m_actions.cend() ? nullptr : &*found;
}

bool ShortcutRegistry::trigger(const QKeySequence& key) {
    const ShortcutAction* action = find(key);
    if (action == nullptr || !action->isEnabled())
        return false;
    // The action may end the screen and this registry with it.
    const auto run = action->run;
    run();
    return true;
}

bool ShortcutRegistry::triggerByName(const QString& name) {
    const ShortcutAction* action = findByName(name);
    // first() has a key to return because add() refuses an action without one.
    return action != nullptr && trigger(action->keys.first());
}

} // namespace merova

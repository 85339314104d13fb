#pragma once

class QKeyEvent;
class QWidget;

namespace merova {

class ShortcutRegistry;

// Makes the registry's letters, digits and keys with Control shortcuts of the page and its
// children: they go first, before the focused control sees them. The registry must outlive the
// page's shortcuts (the page owns both).
void installShortcuts(ShortcutRegistry& registry, QWidget& page);

// The keys that controls use themselves (Space and Return on a button, arrows in a list, Escape in
// a field) reach the registry only when the focused control leaves them: the page's keyPressEvent
// hands them here first, with the symbols typed with Shift. Answers whether an action ran.
bool runLeftoverKey(ShortcutRegistry& registry, QKeyEvent& event);

// Shows the registry's shortcuts over the page's window whenever one of its help actions runs.
void showHelpOnRequest(ShortcutRegistry& registry, QWidget& page);

} // namespace merova

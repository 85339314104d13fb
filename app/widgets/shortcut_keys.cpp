/*
 * Gives a registry's keys two routes to trigger(): page shortcuts for most of them, and
 * runLeftoverKey() for the keys isControlKey() picks out. Both routes use that one test, so a key
 * skipped by the first is taken up by the second. Help requests are answered by drawing the
 * overlay over the page.
 */
#include "widgets/shortcut_keys.h"

#include "state/shortcut_registry.h"
#include "widgets/shortcut_help_overlay.h"

#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace merova {

namespace {

bool isControlKey(const QKeySequence& key) {
    if (key.count() != 1)
        return false;
    const QKeyCombination combination = key[0];
    // The keypad flag is let through because numeric pad keys carry it. With another modifier, as
    // in Ctrl+Space, the key becomes a page shortcut.
    if (combination.keyboardModifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;
    switch (combination.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

void installShortcuts(ShortcutRegistry& registry, QWidget& page) {
    QPointer<ShortcutRegistry> guarded(&registry);
    for (const ShortcutAction& action : registry.actions()) {
        for (const QKeySequence& key : action.keys) {
            if (isControlKey(key))
                continue;
            auto* shortcut = new QShortcut(key, &page);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(shortcut, &QShortcut::activated, &page, [guarded, key] {
                if (guarded)
                    guarded->trigger(key);
            });
        }
    }
}

bool runLeftoverKey(ShortcutRegistry& registry, QKeyEvent& event) {
    QKeySequence key(event.keyCombination());
    // A symbol typed with Shift ("?" on most layouts) stands for the symbol's own key, where the
    // system has not matched it to the shortcut already.
    if (event.modifiers() == Qt::ShiftModifier && event.text().size() == 1 &&
        !event.text().front().isLetter())
        key = QKeySequence(event.key());
    else if (!isControlKey(key))
        return false;
    // When no action runs, the event is not accepted here, so the caller can still pass it on.
    if (!registry.trigger(key))
        return false;
    event.accept();
    return true;
}

void showHelpOnRequest(ShortcutRegistry& registry, QWidget& page) {
    // The connection ends with its sender, the registry, or its context, the page, so neither
    // capture is used after its object is gone.
    QObject::connect(&registry, &ShortcutRegistry::helpRequested, &page,
                     [&registry, page = &page] { ShortcutHelpOverlay::showFor(registry, page); });
}

} // namespace merova

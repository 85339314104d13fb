/*
 * Builds a modal card that lists a registry's actions in a two-column grid, as they stand when it
 * opens. The constructor reads the registry once, fills both the labels and m_rows, and keeps no
 * reference to it. Key and mouse events then end the dialog through reject(), whose finished
 * signal schedules the deletion.
 */
#include "widgets/shortcut_help_overlay.h"

#include "languages/languages.h"
#include "state/shortcut_registry.h"
#include "widgets/theme/styles.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace merova {

namespace {

// The keys a user types, without the keypad's doubles of the main keys.
QString keysText(const ShortcutAction& action) {
    QStringList keys;
    for (const QKeySequence& key : action.keys) {
        // The emptiness test comes first, so modifiers are read only from a sequence that has a
        // first key. An action bound to both Return and the keypad's Enter lists only Return.
        if (!key.isEmpty() && !(key[0].keyboardModifiers() & Qt::KeypadModifier))
            keys << key.toString(QKeySequence::NativeText);
    }
    return keys.join(QStringLiteral("  /  "));
}

} // namespace

// open() returns at once, so the caller gets a pointer that dies when the overlay closes; keep it
// in a QPointer if it is held longer.
ShortcutHelpOverlay* ShortcutHelpOverlay::showFor(const ShortcutRegistry& registry, QWidget* context) {
    auto* overlay = new ShortcutHelpOverlay(registry, context);
    overlay->open();
    return overlay;
}

ShortcutHelpOverlay::ShortcutHelpOverlay(const ShortcutRegistry& registry, QWidget* context)
    : ModalOverlay(context, 4) {
    setObjectName(QStringLiteral("shortcutHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    const Languages& texts = Languages::of(context);
    card()->setStyleSheet(theme::shortcutHelpStyle());
    auto* column = new QVBoxLayout(card());
    column->setContentsMargins(28, 22, 28, 18);
    column->setSpacing(14);
    // Ties the card to the layout's size hint: it grows with the rows and the length of the
    // translated labels.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel(texts.shortcutsTitle(), card());
    title->setObjectName(QStringLiteral("helpTitle"));
    column->addWidget(title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(7);
    int row = 0;
    for (const ShortcutAction& action : registry.actions()) {
        const QString keys = keysText(action);
        // The translated label is optional; an action without one is listed under its plain name.
        const QString label = action.label ? action.label(texts) : action.name;
        m_rows.append({keys, label});
        auto* keyLabel = new QLabel(keys, card());
        keyLabel->setObjectName(QStringLiteral("helpKeys"));
        auto* textLabel = new QLabel(label, card());
        textLabel->setObjectName(QStringLiteral("helpLabel"));
        // Asked once per action: an action that becomes available while the overlay is up stays
        // greyed.
        const bool enabled = action.isEnabled();
        keyLabel->setEnabled(enabled);
        textLabel->setEnabled(enabled);
        grid->addWidget(keyLabel, row, 0);
        grid->addWidget(textLabel, row, 1);
        ++row;
    }
    column->addLayout(grid);

    auto* hint = new QLabel(texts.shortcutsCloseHint(), card());
    hint->setObjectName(QStringLiteral("helpHint"));
    column->addWidget(hint);
}

// For Control+C the Control press is ignored and the C that follows closes the overlay.
void ShortcutHelpOverlay::keyPressEvent(QKeyEvent* event) {
    // Modifiers alone are the start of a key, not one.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        event->ignore();
        return;
    default:
        event->accept();
        reject();
    }
}

// Acting on the release keeps the overlay in place until the click made over it has ended.
void ShortcutHelpOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    reject();
}

} // namespace merova

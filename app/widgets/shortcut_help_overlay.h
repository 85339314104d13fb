#pragma once

#include "widgets/modal_overlay.h"

class QGridLayout;

namespace merova {

class ShortcutRegistry;

// The list of a screen's keyboard shortcuts drawn over its window: each action's keys and label,
// those that cannot run now greyed. Any key or click closes it; it deletes itself once closed.
class ShortcutHelpOverlay final : public ModalOverlay {
    Q_OBJECT
public:
    static ShortcutHelpOverlay* showFor(const ShortcutRegistry& registry, QWidget* context);

    // The rows as shown: keys, then label.
    QList<QPair<QString, QString>> rows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ShortcutHelpOverlay(const ShortcutRegistry& registry, QWidget* context);

    QList<QPair<QString, QString>> m_rows;
};

} // namespace merova

/*
 * Restyles a button when its stored "selected" property differs from the wanted state; an unset
 * property differs from both.
 */
#include "widgets/theme/selection_style.h"

#include <QAbstractButton>
#include <QString>
#include <QVariant>

namespace merova {

void applySelectionStyle(QAbstractButton& button, bool selected, QString (*styleFor)(bool selected)) {
    if (button.property("selected") == QVariant(selected))
        return;
    button.setProperty("selected", selected);
    button.setStyleSheet(styleFor(selected));
}

} // namespace merova

/*
 * Sets up a line edit of fixed size with a clear button, taking its look from a style sheet and
 * its placeholder colour from the palette.
 */
#include "widgets/camera_search_field.h"

#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"

namespace merova {

CameraSearchField::CameraSearchField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("cameraSearchField"));
    setFixedSize(360, 40);
    setClearButtonEnabled(true);
    setStyleSheet(theme::searchFieldStyle());
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, theme::colour::placeholder);
    setPalette(colours);
}

} // namespace merova

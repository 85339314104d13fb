/*
 * Sets up a line edit of fixed size with a clear button and light text on a dark ground.
 */
#include "widgets/camera_search_field.h"

namespace merova {

CameraSearchField::CameraSearchField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("cameraSearchField"));
    setFixedSize(360, 40);
    setClearButtonEnabled(true);
    setStyleSheet(
        QStringLiteral("QLineEdit { color: white; background: #202020; font-family: Roboto; font-size: 16px;"
                       " border: 1px solid #606060; border-radius: 4px; padding-left: 8px; }"
                       "QLineEdit:focus { border: 2px solid #2196F3; }"));
    // The style sheet leaves the placeholder's colour out, so it is set through the palette,
    // starting from the current one to keep the other roles.
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, QColor(0x9e, 0x9e, 0x9e));
    setPalette(colours);
}

} // namespace merova

#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace merova {

// A label that shows its text exactly as written. A QLabel left to guess takes text that looks like
// markup for rich text, so a camera, a message or a name from the service would be drawn as HTML.
QLabel* plainLabel(QWidget* parent, const QString& text = QString());

} // namespace merova

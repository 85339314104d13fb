/*
 * Makes a label whose format is fixed to plain text before its text arrives.
 */
#include "widgets/plain_label.h"

#include <QLabel>

namespace merova {

QLabel* plainLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace merova

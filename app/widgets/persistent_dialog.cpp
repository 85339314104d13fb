#include "widgets/persistent_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace merova {

PersistentDialog::PersistentDialog(QWidget* parent, int cornerRadius)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_cornerRadius(cornerRadius) {
    // The card paints its own (possibly rounded) white background.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);
}

void PersistentDialog::finish() {
    hide();
    deleteLater();
}

void PersistentDialog::reject() {}

void PersistentDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void PersistentDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void PersistentDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
}

} // namespace merova

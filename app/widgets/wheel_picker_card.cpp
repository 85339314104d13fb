/*
 * Builds the frame the pickers share and routes its button and Enter to the subclass's confirm.
 * The subclass calls layOutCard with wheels it has already made, then fills the returned row,
 * which is still empty; until that call both button pointers are null.
 */
#include "widgets/wheel_picker_card.h"

#include "widgets/wheel_column.h"

#include "widgets/theme/styles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace merova {

namespace {

QString cancelText(DateLanguage language) {
    return language == DateLanguage::Turkish ? QStringLiteral("İptal") : QStringLiteral("Cancel");
}

QString confirmText(DateLanguage language) {
    return language == DateLanguage::Turkish ? QStringLiteral("Tamam") : QStringLiteral("Done");
}

} // namespace

WheelPickerCard::WheelPickerCard(QWidget* context) : ModalOverlay(context, 4) {}

QHBoxLayout* WheelPickerCard::layOutCard(DateLanguage language, const QList<WheelColumn*>& wheels) {
    m_cancel = new QPushButton(cancelText(language), card());
    m_confirm = new QPushButton(confirmText(language), card());
    card()->setStyleSheet(theme::pickerCardStyle());
    m_cancel->setObjectName(QStringLiteral("pickerCancel"));
    m_confirm->setObjectName(QStringLiteral("pickerConfirm"));
    m_confirm->setDefault(true);
    for (WheelColumn* wheel : wheels) {
        QFont font = wheel->font();
        // WheelColumn derives its row height and width from the font, so this also sets the
        // wheels' size.
        font.setPixelSize(16);
        wheel->setFont(font);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    auto* wheelRow = new QHBoxLayout;
    wheelRow->setSpacing(8);
    auto* column = new QVBoxLayout(card());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    // Keeps the card at its layout's size hint, so it grows when the wheels are added to the row
    // later.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(buttons);
    column->addLayout(wheelRow);

    // Chains neighbours: three wheels give 0 to 1 and 1 to 2, then the last leads to the cancel
    // button.
    for (qsizetype i = 1; i < wheels.size(); ++i)
        setTabOrder(wheels[i - 1], wheels[i]);
    if (!wheels.isEmpty())
        setTabOrder(wheels.back(), m_cancel);
    setTabOrder(m_cancel, m_confirm);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &WheelPickerCard::confirm);
    // The overlay is a child widget, where closing only hides it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    return wheelRow;
}

void WheelPickerCard::keyPressEvent(QKeyEvent* event) {
    // Enter on a wheel confirms; a focused button takes Enter itself and acts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter arrives here because WheelColumn passes on keys it does not use. It stops here, as
        // QDialog's own handling clicks the default button, which could confirm a second time.
        confirm();
        event->accept();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

} // namespace merova

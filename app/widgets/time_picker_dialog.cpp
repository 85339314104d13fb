#include "widgets/time_picker_dialog.h"

#include "state/clip_creator_state.h"
#include "widgets/wheel_column.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace merova {

namespace {

// The same look as the date picker's, so that the two pickers read as one family.
const QString kPickerStyle = QStringLiteral(
    "QPushButton { color: #1565C0; font-size: 15px; font-weight: bold; background: transparent; border: none;"
    " padding: 8px 14px; border-radius: 4px; }"
    "QPushButton:hover { background: rgba(21, 101, 192, 24); }"
    "QPushButton:focus { border: 1px solid #2196F3; }");

QString cancelText(DateLanguage language) {
    return language == DateLanguage::Turkish ? QStringLiteral("İptal") : QStringLiteral("Cancel");
}

QString confirmText(DateLanguage language) {
    return language == DateLanguage::Turkish ? QStringLiteral("Tamam") : QStringLiteral("Done");
}

QStringList paddedNumbers(int count) {
    QStringList texts;
    for (int n = 0; n < count; ++n)
        texts << padValue(n);
    return texts;
}

} // namespace

TimePickerDialog::TimePickerDialog(const QTime& initial, DateLanguage language, QWidget* context)
    : ModalOverlay(context, 4),
      m_time(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(0, 0)),
      m_hour(new WheelColumn(QStringLiteral("pickerHour"), card())),
      m_minute(new WheelColumn(QStringLiteral("pickerMinute"), card())),
      m_cancel(new QPushButton(cancelText(language), card())),
      m_confirm(new QPushButton(confirmText(language), card())) {
    setObjectName(QStringLiteral("timePickerDialog"));
    card()->setStyleSheet(kPickerStyle);
    m_cancel->setObjectName(QStringLiteral("pickerCancel"));
    m_confirm->setObjectName(QStringLiteral("pickerConfirm"));
    m_confirm->setDefault(true);
    for (WheelColumn* wheel : {m_hour, m_minute}) {
        QFont font = wheel->font();
        font.setPixelSize(16);
        wheel->setFont(font);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    auto* wheels = new QHBoxLayout;
    wheels->setSpacing(8);
    wheels->addWidget(m_hour);
    wheels->addWidget(new QLabel(QStringLiteral(":"), card()));
    wheels->addWidget(m_minute);
    auto* column = new QVBoxLayout(card());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(buttons);
    column->addLayout(wheels);

    setTabOrder(m_hour, m_minute);
    setTabOrder(m_minute, m_cancel);
    setTabOrder(m_cancel, m_confirm);

    connect(m_hour, &WheelColumn::stepRequested, this, [this](int places) { turn(true, places); });
    connect(m_minute, &WheelColumn::stepRequested, this, [this](int places) { turn(false, places); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &TimePickerDialog::confirm);
    // The overlay is a child widget, where closing only hides it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    showTime();
    m_hour->setFocus(Qt::OtherFocusReason);
}

void TimePickerDialog::turn(bool hours, int places) {
    const int hour = hours ? std::clamp(m_time.hour() + places, 0, 23) : m_time.hour();
    const int minute = hours ? m_time.minute() : std::clamp(m_time.minute() + places, 0, 59);
    const QTime turned(hour, minute);
    if (turned == m_time)
        return;
    m_time = turned;
    showTime();
    emit timeChanged(m_time);
}

void TimePickerDialog::showTime() {
    m_hour->setEntries(paddedNumbers(24), m_time.hour());
    m_minute->setEntries(paddedNumbers(60), m_time.minute());
}

void TimePickerDialog::confirm() {
    if (isHidden())
        return;
    const QTime chosen = m_time;
    accept();
    emit timeConfirmed(chosen);
}

void TimePickerDialog::keyPressEvent(QKeyEvent* event) {
    // Enter on a wheel confirms; a focused button takes Enter itself and acts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        event->accept();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

} // namespace merova

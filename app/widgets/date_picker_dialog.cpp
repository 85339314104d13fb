#include "widgets/date_picker_dialog.h"

#include "widgets/wheel_column.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace merova {

namespace {

const QString kPickerStyle = QStringLiteral(
    "QPushButton { color: #1565C0; font-size: 15px; font-weight: bold; background: transparent; border: none;"
    " padding: 8px 14px; border-radius: 4px; }"
    "QPushButton:hover { background: rgba(21, 101, 192, 24); }"
    "QPushButton:focus { border: 1px solid #2196F3; }");

QLocale localeOf(DateLanguage language) {
    return language == DateLanguage::Turkish ? QLocale(QLocale::Turkish, QLocale::Turkey)
                                             : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString cancelText(DateLanguage language) {
    return language == DateLanguage::Turkish ? QStringLiteral("İptal") : QStringLiteral("Cancel");
}

QString confirmText(DateLanguage language) {
    return language == DateLanguage::Turkish ? QStringLiteral("Tamam") : QStringLiteral("Done");
}

} // namespace

DatePickerDialog::DatePickerDialog(const QDateTime& initial, const QDateTime& minimum,
                                   const QDateTime& maximum, DateLanguage language, QWidget* context)
    : ModalOverlay(context, 4), m_model(initial, minimum, maximum), m_locale(localeOf(language)),
      m_year(new WheelColumn(QStringLiteral("pickerYear"), card())),
      m_month(new WheelColumn(QStringLiteral("pickerMonth"), card())),
      m_day(new WheelColumn(QStringLiteral("pickerDay"), card())),
      m_cancel(new QPushButton(cancelText(language), card())),
      m_confirm(new QPushButton(confirmText(language), card())) {
    setObjectName(QStringLiteral("datePickerDialog"));
    card()->setStyleSheet(kPickerStyle);
    m_cancel->setObjectName(QStringLiteral("pickerCancel"));
    m_confirm->setObjectName(QStringLiteral("pickerConfirm"));
    m_confirm->setDefault(true);
    for (WheelColumn* wheel : {m_year, m_month, m_day}) {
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
    wheels->addWidget(m_year);
    wheels->addWidget(m_month, 1);
    wheels->addWidget(m_day);
    auto* column = new QVBoxLayout(card());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(buttons);
    column->addLayout(wheels);

    setTabOrder(m_year, m_month);
    setTabOrder(m_month, m_day);
    setTabOrder(m_day, m_cancel);
    setTabOrder(m_cancel, m_confirm);

    connect(m_year, &WheelColumn::stepRequested, this,
            [this](int places) { turn(&DatePickerModel::stepYear, places); });
    connect(m_month, &WheelColumn::stepRequested, this,
            [this](int places) { turn(&DatePickerModel::stepMonth, places); });
    connect(m_day, &WheelColumn::stepRequested, this,
            [this](int places) { turn(&DatePickerModel::stepDay, places); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &DatePickerDialog::confirm);
    // The overlay is a child widget, where closing only hides it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    showModel();
}

void DatePickerDialog::turn(bool (DatePickerModel::*step)(int), int places) {
    if (!(m_model.*step)(places))
        return;
    showModel();
    emit dateChanged(m_model.date());
}

void DatePickerDialog::showModel() {
    const QDate date = m_model.date();
    QStringList years;
    const QList<int> yearValues = m_model.years();
    for (const int year : yearValues)
        years << QString::number(year);
    m_year->setEntries(years, int(yearValues.indexOf(date.year())));

    QStringList months;
    const QList<int> monthValues = m_model.months();
    for (const int month : monthValues)
        months << m_locale.standaloneMonthName(month, QLocale::LongFormat);
    m_month->setEntries(months, int(monthValues.indexOf(date.month())));

    QStringList days;
    const QList<int> dayValues = m_model.days();
    for (const int day : dayValues)
        days << QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    m_day->setEntries(days, int(dayValues.indexOf(date.day())));
}

void DatePickerDialog::confirm() {
    if (isHidden())
        return;
    const QDateTime chosen = m_model.confirmed();
    accept();
    emit dateConfirmed(chosen);
}

void DatePickerDialog::keyPressEvent(QKeyEvent* event) {
    // Enter on a wheel confirms; a focused button takes Enter itself and acts.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        confirm();
        event->accept();
        return;
    }
    ModalOverlay::keyPressEvent(event);
}

} // namespace merova

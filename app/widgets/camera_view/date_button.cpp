/*
 * Shows a day as the button's text and opens a date picker on a click, passing on the confirmed
 * date as its own signal. setChoice must supply the allowed days and the language before the
 * click, as openPicker reads them only when it creates the dialog.
 */
#include "widgets/camera_view/date_button.h"

#include "widgets/date_picker_dialog.h"
#include "widgets/theme/styles.h"
#include "widgets/view_icons.h"

#include <QLoggingCategory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcDays, "merova.camera", QtWarningMsg)

} // namespace

DateButton::DateButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("dateButton"));
    setIcon(calendarIcon(Qt::white));
    setIconSize(QSize(24, 24));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(theme::outlinedButtonStyle());
    connect(this, &QPushButton::clicked, this, &DateButton::openPicker);
}

DateButton::~DateButton() {
    if (m_picker) {
        // Takes an open picker off the screen at once, while its deletion waits for the event
        // loop.
        m_picker->hide();
        m_picker->deleteLater();
    }
}

void DateButton::setChoice(const QDateTime& displayedDay, const QDateTime& firstDay, const QDateTime& lastDay,
                           DateLanguage language, const QLocale& locale) {
    // The displayed day serves only this text; the picker is given the current time instead.
    setText(dateButtonText(displayedDay, locale));
    m_firstDay = firstDay;
    m_lastDay = lastDay;
    m_language = language;
}

DatePickerDialog* DateButton::picker() const {
    return m_picker;
}

void DateButton::openPicker() {
    // Keeps a further click from opening a second picker.
    if (m_picker)
        return;
    m_picker = new DatePickerDialog(QDateTime::currentDateTime(), m_firstDay, m_lastDay, m_language, this);
    connect(m_picker, &DatePickerDialog::dateChanged, this,
            [](const QDate& date) { qCDebug(lcDays).noquote() << "change" << date.toString(Qt::ISODate); });
    connect(m_picker, &DatePickerDialog::dateConfirmed, this, [this](const QDateTime& date) {
        qCDebug(lcDays).noquote() << date.toString(Qt::ISODate)
                                  << date.toString(QStringLiteral("dd-MM-yyyy"));
        emit dateConfirmed(date);
    });
    m_picker->open();
}

} // namespace merova

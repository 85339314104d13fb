/*
 * Converts between epoch seconds and date texts in the system's time zone; parsing checks for a
 * fixed count of digits before Qt checks the calendar.
 */
#include "sim/local_time.h"

#include <QDateTime>
#include <QRegularExpression>

namespace merova::sim {
namespace {

bool allDigits(const QString& text, qsizetype length) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return text.size() == length && digits.match(text).hasMatch();
}

} // namespace

std::optional<LocalDay> parseLocalDay(const QString& text) {
    if (!allDigits(text, 8))
        return std::nullopt;
    const QDate date = QDate::fromString(text, QStringLiteral("ddMMyyyy"));
    if (!date.isValid())
        return std::nullopt;
    // The end is the next day's start, not 86400 seconds later, because a day with a clock change
    // can last 23 or 25 hours.
    return LocalDay{date.startOfDay().toSecsSinceEpoch(), date.addDays(1).startOfDay().toSecsSinceEpoch()};
}

std::optional<std::int64_t> parseLocalMinute(const QString& text) {
    if (!allDigits(text, 12))
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(text, QStringLiteral("ddMMyyyyHHmm"));
    if (!moment.isValid())
        return std::nullopt;
    return moment.toSecsSinceEpoch();
}

QString formatLocalMinute(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString formatLocalIso(std::int64_t seconds) {
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    // Qt writes no offset for plain local time; a fixed-offset copy makes ISODate append one, such
    // as +03:00.
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}

} // namespace merova::sim

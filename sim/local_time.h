#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace merova::sim {

// The service keeps days and clip times in the machine's local time zone; everything else is in
// seconds since the epoch (UTC).
struct LocalDay {
    std::int64_t start = 0; // local midnight
    std::int64_t end = 0;   // the next local midnight (23, 24 or 25 hours later)
};

// "ddMMyyyy", exactly eight digits naming a real date.
std::optional<LocalDay> parseLocalDay(const QString& text);
// "ddMMyyyyHHmm", exactly twelve digits naming a real local date and time.
std::optional<std::int64_t> parseLocalMinute(const QString& text);
// "dd.MM.yyyy HH:mm" in local time, as the clip list shows it.
QString formatLocalMinute(std::int64_t seconds);
// ISO 8601 with the local offset, for the records' date texts.
QString formatLocalIso(std::int64_t seconds);

} // namespace merova::sim

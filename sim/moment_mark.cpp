#include "sim/moment_mark.h"

#include <QStringList>

#include <cmath>
#include <vector>

namespace merova::sim {
namespace {

QString box(const QRectF& rect, const char* colour) {
    // Each edge is rounded on its own, so neighbouring cells share their edges exactly.
    const long left = std::lround(rect.left());
    const long top = std::lround(rect.top());
    return QStringLiteral("drawbox=x=%1:y=%2:w=%3:h=%4:color=%5:t=fill")
        .arg(left)
        .arg(top)
        .arg(std::lround(rect.right()) - left)
        .arg(std::lround(rect.bottom()) - top)
        .arg(QLatin1String(colour));
}

// When a cell is white: the runs of whole seconds, as a drawbox enable expression; empty for always.
QString whenWhite(const std::vector<bool>& white) {
    QStringList runs;
    for (int first = 0; first < static_cast<int>(white.size());) {
        if (!white[first]) {
            ++first;
            continue;
        }
        int end = first;
        while (end < static_cast<int>(white.size()) && white[end])
            ++end;
        // The last run stays open, for a frame that the encoder places a little late.
        runs.append(end == static_cast<int>(white.size())
                        ? QStringLiteral("gte(t,%1)").arg(first)
                        : QStringLiteral("gte(t,%1)*lt(t,%2)").arg(first).arg(end));
        first = end;
    }
    if (runs.size() == 1 && runs.front() == QStringLiteral("gte(t,0)"))
        return {};
    return runs.join(QLatin1Char('+'));
}

} // namespace

QString momentMarkFilters(std::int64_t origin, int seconds, QSizeF frame) {
    QStringList filters{box(moment_mark::plateRect(frame), "black")};
    for (int row = 0; row < moment_mark::kRows; ++row) {
        for (int column = 0; column < moment_mark::kColumns; ++column) {
            std::vector<bool> white(static_cast<std::size_t>(seconds));
            bool any = false;
            for (int second = 0; second < seconds; ++second) {
                white[second] =
                    moment_mark::cellIsWhite(static_cast<std::uint32_t>(origin + second), column, row);
                any = any || white[second];
            }
            if (!any)
                continue;
            const QString when = whenWhite(white);
            filters.append(box(moment_mark::cellRect(frame, column, row), "white") +
                           (when.isEmpty() ? QString() : QStringLiteral(":enable='%1'").arg(when)));
        }
    }
    return filters.join(QLatin1Char(','));
}

} // namespace merova::sim

#include "utilities/file_names.h"

namespace merova {

namespace {

bool isControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

bool isTrimmable(QChar c) {
    return c == QLatin1Char('.') || c.isSpace();
}

void cutBetweenLetters(QString& text, qsizetype maxLength) {
    if (text.size() <= maxLength)
        return;
    text.truncate(maxLength);
    if (text.back().isHighSurrogate())
        text.chop(1);
}

} // namespace

QString sanitizedFileName(const QString& name, std::optional<qsizetype> maxLength) {
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString clean;
    clean.reserve(name.size());
    for (const QChar c : name)
        clean += isControl(c) || forbidden.contains(c) ? QLatin1Char('_') : c;
    if (maxLength)
        cutBetweenLetters(clean, *maxLength);
    qsizetype first = 0;
    while (first < clean.size() && isTrimmable(clean[first]))
        ++first;
    qsizetype end = clean.size();
    while (end > first && isTrimmable(clean[end - 1]))
        --end;
    return clean.mid(first, end - first);
}

} // namespace merova

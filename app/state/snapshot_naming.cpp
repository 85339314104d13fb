#include "state/snapshot_naming.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace merova {

namespace {

// Keeps the whole name within the 255 bytes file systems allow, even in four-byte UTF-8 letters.
constexpr qsizetype kMaxLabelLength = 48;

QString safeLabel(const QString& text) {
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    QString label;
    label.reserve(text.size());
    for (const QChar c : text) {
        const bool control = c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) ||
                             c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        label += control || forbidden.contains(c) ? QLatin1Char('_') : c;
    }
    const auto trimmable = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    if (label.size() > kMaxLabelLength) {
        label.truncate(kMaxLabelLength);
        if (label.back().isHighSurrogate())
            label.chop(1);
    }
    qsizetype first = 0;
    while (first < label.size() && trimmable(label[first]))
        ++first;
    qsizetype end = label.size();
    while (end > first && trimmable(label[end - 1]))
        --end;
    return label.mid(first, end - first);
}

} // namespace

QString snapshotCameraLabel(const QString& cameraName, const QString& cameraId) {
    for (const QString& candidate : {cameraName, cameraId}) {
        if (QString label = safeLabel(candidate); !label.isEmpty())
            return label;
    }
    return QStringLiteral("Merova");
}

QString snapshotFileName(const QString& cameraLabel, const QDateTime& moment) {
    return QStringLiteral("%1 %2.png")
        .arg(cameraLabel, moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

QString unusedSnapshotPath(const QString& folder, const QString& fileName,
                           const std::function<bool(const QString& path)>& taken) {
    const QDir dir(folder);
    QString path = dir.filePath(fileName);
    const QFileInfo name(fileName);
    for (int number = 2; taken(path); ++number)
        path = dir.filePath(
            QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(number).arg(name.suffix()));
    return path;
}

QString defaultSnapshotFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
        .filePath(QStringLiteral("Merova"));
}

} // namespace merova

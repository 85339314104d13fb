#pragma once

#include "sim/hls_playlist.h"
#include "sim/picture_sources.h"

#include <QString>
#include <QVector>

#include <map>
#include <optional>

namespace merova::sim {

// Runs ffmpeg quietly (errors only, no input, overwriting) in the folder, for at most two minutes.
// False, with the reason in *error, when it cannot start, runs too long or fails.
bool runFfmpeg(const QString& program, const QStringList& arguments, const QString& workDir, QString* error);

// One picture the service can show: a moving source with the caption, when there is one, burned in
// at the bottom right (see PictureLayout); the moment's date and time and its mark are added to
// each segment as it is served (MomentEncoder). The thumbnail is a frame 2 s into the source, with
// the caption.
struct VariantSpec {
    QString id;
    QString caption; // empty: none
    PictureSource source;
};

// The video segments and thumbnails, made once by ffmpeg into a cache folder and reused by every
// later start. A folder is complete or absent: each is made under a temporary name and renamed, so
// services starting side by side on the same cache never see half a folder.
class SegmentCache final {
public:
    SegmentCache(QString root, SegmentLoop loop, PictureFormat format = {},
                 QString ffmpeg = QStringLiteral("ffmpeg"));

    // Makes whatever is missing. False, with the reason in *error, when ffmpeg fails.
    bool prepare(const QVector<VariantSpec>& variants, QString* error);

    std::optional<QString> segmentFile(const QString& variant, int file) const;
    std::optional<QString> thumbnailFile(const QString& variant) const;
    QString avatarFile() const;
    const SegmentLoop& loop() const { return m_loop; }

    // Folders made by this process (0 when everything came from the cache).
    int generatedCount() const { return m_generated; }

private:
    QString versionDir() const;
    bool isComplete(const QString& dir) const;
    bool generate(const VariantSpec& variant, const QString& dir, QString* error);
    bool writeText(const QString& path, const QString& text, QString* error) const;
    bool generateAvatar(QString* error);
    bool runFfmpeg(const QStringList& arguments, const QString& workDir, QString* error) const;

    QString m_root;
    SegmentLoop m_loop;
    PictureFormat m_format;
    QString m_ffmpeg;
    std::map<QString, QString> m_dirs;
    int m_generated = 0;
};

} // namespace merova::sim

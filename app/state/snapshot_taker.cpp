#include "state/snapshot_taker.h"

#include "engine/url_launcher.h"
#include "languages/languages.h"
#include "state/app_context.h"
#include "state/snapshot_naming.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcSnapshot, "merova.snapshot", QtWarningMsg)

} // namespace

SnapshotTaker::SnapshotTaker(PlaybackSession& playback, QObject* parent)
    : QObject(parent), m_playback(playback), m_folder(defaultSnapshotFolder()) {
    connect(&m_playback, &PlaybackSession::snapshotFinished, this, &SnapshotTaker::onSnapshotFinished);
}

void SnapshotTaker::take(const QString& cameraLabel, const QDateTime& moment) {
    const Languages& texts = Languages::of(this);
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isWritable()) {
        emit failed(texts.snapshotFolderNotWritable().arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    const QString path =
        unusedSnapshotPath(m_folder, snapshotFileName(cameraLabel, moment), [this](const QString& candidate) {
            return m_pending.contains(candidate) || QFileInfo::exists(candidate);
        });
    m_pending.insert(path);
    m_playback.takeSnapshot(path);
}

void SnapshotTaker::onSnapshotFinished(const QString& pngPath, bool ok) {
    if (!m_pending.remove(pngPath))
        return;
    const Languages& texts = Languages::of(this);
    // The player's word is not enough: the file must be there.
    if (!ok || QFileInfo(pngPath).size() <= 0) {
        qCDebug(lcSnapshot) << "snapshot not saved:" << pngPath;
        emit failed(texts.snapshotFailed());
        return;
    }
    emit saved(pngPath, texts.snapshotSaved(), texts.snapshotOpenFolder());
}

bool SnapshotTaker::openFolder() const {
    UrlLauncher* launcher = AppContext::instance().linkLauncher();
    return launcher && launcher->openFolder(QDir(m_folder).absolutePath());
}

} // namespace merova

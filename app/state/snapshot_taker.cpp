/*
 * Carries a snapshot from request to message. take() reserves a free path in m_pending and hands
 * it to the player; the session's snapshotFinished signal brings the path back, and the entry
 * found under it tells whether a zoomed part must be cut too. That cut runs on a pool thread, and
 * saved() waits for it.
 */
#include "state/snapshot_taker.h"

#include "engine/url_launcher.h"
#include "languages/languages.h"
#include "state/app_context.h"
#include "state/snapshot_naming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace merova {

namespace {

// The threshold is warning, so the debug lines below appear only when logging rules switch them
// on.
Q_LOGGING_CATEGORY(lcSnapshot, "merova.snapshot", QtWarningMsg)

} // namespace

SnapshotTaker::SnapshotTaker(PlaybackSession& playback, QObject* parent)
    : QObject(parent), m_playback(playback), m_folder(defaultSnapshotFolder()) {
    connect(&m_playback, &PlaybackSession::snapshotFinished, this, &SnapshotTaker::onSnapshotFinished);
}

void SnapshotTaker::take(const QString& cameraLabel, const QDateTime& moment) {
    const Languages& texts = Languages::of(this);
    // mkpath() also succeeds for a folder that exists already, so writability needs its own test.
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isWritable()) {
        emit failed(texts.snapshotFolderNotWritable().arg(QDir::toNativeSeparators(m_folder)));
        return;
    }
    const QString path =
        unusedSnapshotPath(m_folder, snapshotFileName(cameraLabel, moment), [this](const QString& candidate) {
            return m_pending.contains(candidate) || QFileInfo::exists(candidate);
        });
    const VideoZoom& zoom = m_playback.zoom();
    // The visible part is fixed now, so zooming while the player writes does not change the cut.
    // The entry goes in before the request, so even an immediate answer finds it.
    m_pending.insert(path, zoom.isZoomed() ? std::optional<QRectF>(zoom.visibleRect()) : std::nullopt);
    m_playback.takeSnapshot(path);
}

QString SnapshotTaker::shownPartPath(const QString& pngPath) {
    QString stem = pngPath;
    if (stem.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        stem.chop(4);
    return stem + QStringLiteral(" zoom.png");
}

void SnapshotTaker::onSnapshotFinished(const QString& pngPath, bool ok) {
    const auto pending = m_pending.constFind(pngPath);
    if (pending == m_pending.constEnd())
        return;
    // Copied out first, because erase() invalidates the iterator.
    const std::optional<QRectF> shownPart = *pending;
    m_pending.erase(pending);
    const Languages& texts = Languages::of(this);
    // The player's word is not enough: the file must be there.
    if (!ok || QFileInfo(pngPath).size() <= 0) {
        // size() is 0 for a missing file as well, so no file and an empty file both end here.
        qCDebug(lcSnapshot) << "snapshot not saved:" << pngPath;
        emit failed(texts.snapshotFailed());
        return;
    }
    if (shownPart) {
        saveShownPart(pngPath, *shownPart);
        return;
    }
    emit saved(pngPath, texts.snapshotSaved(), texts.snapshotOpenFolder());
}

void SnapshotTaker::saveShownPart(const QString& pngPath, const QRectF& part) {
    // Reading and writing PNG files takes a while: off the UI thread, the answer queued back.
    QPointer<SnapshotTaker> self(this);
    QThreadPool::globalInstance()->start([self, pngPath, part] {
        const QImage frame(pngPath);
        // Shares become pixels: (0.25, 0.25, 0.5, 0.5) of a 1920x1080 frame gives 960x540 at (480,
        // 270). toAlignedRect() rounds outward to keep partly shown pixels, and the intersection
        // trims what that adds past the frame.
        const QRect cut = QRectF(part.left() * frame.width(), part.top() * frame.height(),
                                 part.width() * frame.width(), part.height() * frame.height())
                              .toAlignedRect()
                              .intersected(frame.rect());
        // A PNG that cannot be read gives a frame of no size, so the cut is empty and ok is false.
        const bool ok = !cut.isEmpty() && frame.copy(cut).save(shownPartPath(pngPath), "PNG");
        // The pool thread only carries `self` along; it is tested and used in the thread of qApp.
        QMetaObject::invokeMethod(
            qApp,
            [self, pngPath, ok] {
                if (!self)
                    return;
                const Languages& texts = Languages::of(self);
                if (!ok)
                    qCDebug(lcSnapshot) << "shown part not saved:" << shownPartPath(pngPath);
                // A failed cut still reports saved(), since the whole frame is on disk; only the
                // message differs.
                emit self->saved(pngPath, ok ? texts.snapshotShownPartSaved() : texts.snapshotSaved(),
                                 texts.snapshotOpenFolder());
            },
            Qt::QueuedConnection);
    });
}

bool SnapshotTaker::openFolder() const {
    UrlLauncher* launcher = AppContext::instance().linkLauncher();
    return launcher && launcher->openFolder(QDir(m_folder).absolutePath());
}

} // namespace merova

#pragma once

#include "state/playback_session.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

namespace merova {

// Saves the frame a player shows as a PNG file named by camera and moment, in a folder of its own
// (made when it is missing), and opens that folder on request. A child of the screen state whose
// player it uses; the page binding finds it there to show its message.
class SnapshotTaker final : public QObject {
    Q_OBJECT
public:
    // `playback` must outlive the taker.
    explicit SnapshotTaker(PlaybackSession& playback, QObject* parent = nullptr);

    // defaultSnapshotFolder() unless set.
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const { return m_folder; }

    // Asks the player for "<camera label> <moment>.png" in the folder, numbered when the name is
    // taken; saved() or failed() follows.
    void take(const QString& cameraLabel, const QDateTime& moment);
    // Shows the folder through the context's link launcher; false when there is none or it refused.
    bool openFolder() const;

signals:
    // The file is written: the page shows `message` with an action labelled `actionLabel` that
    // calls openFolder().
    void saved(const QString& pngPath, const QString& message, const QString& actionLabel);
    // The message to show about a snapshot that was not saved.
    void failed(const QString& message);

private:
    void onSnapshotFinished(const QString& pngPath, bool ok);

    PlaybackSession& m_playback;
    QString m_folder;
    // Asked of the player and not yet reported: a second snapshot within the same second must not
    // get the same name before the first file exists.
    QSet<QString> m_pending;
};

} // namespace merova

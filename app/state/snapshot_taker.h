#pragma once

#include "state/playback_session.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QRectF>
#include <QString>

#include <optional>

namespace merova {

// Saves the frame a player shows as a PNG file named by camera and moment, in a folder of its own
// (made when it is missing), and opens that folder on request. While the picture is zoomed it saves
// the shown part too, cut from the saved frame at the video's own resolution (no screen grab), as
// "<name> zoom.png" beside it. A child of the screen state whose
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
    // taken; saved() or failed() follows, once both files are written when zoomed.
    void take(const QString& cameraLabel, const QDateTime& moment);
    // Shows the folder through the context's link launcher; false when there is none or it refused.
    bool openFolder() const;
    // The shown part's file beside the whole frame's.
    static QString shownPartPath(const QString& pngPath);

signals:
    // The file is written (with the shown part, when zoomed): the page shows `message` with an action
    // labelled `actionLabel` that calls openFolder().
    void saved(const QString& pngPath, const QString& message, const QString& actionLabel);
    // The message to show about a snapshot that was not saved.
    void failed(const QString& message);

private:
    void onSnapshotFinished(const QString& pngPath, bool ok);
    void saveShownPart(const QString& pngPath, const QRectF& part);

    PlaybackSession& m_playback;
    QString m_folder;
    // Asked of the player and not yet reported, with the shown part to cut when zoomed: a second
    // snapshot within the same second must not get the same name before the first file exists.
    QHash<QString, std::optional<QRectF>> m_pending;
};

} // namespace merova

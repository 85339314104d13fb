#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkReply;
class QSaveFile;

namespace merova {

struct HlsRemuxJob;

// Why a download ended without a file.
struct DownloadFailure {
    // Unavailable: the part that does the work (the remux module) cannot be loaded.
    enum class Kind { HttpStatus, ConnectionDropped, Stalled, Disk, Network, Cancelled, Unavailable };

    Kind kind = Kind::Network;
    // The server's status code for HttpStatus, when known (a media library may only say "5xx").
    int httpStatus = 0;
    // The system's or library's own words: the disk error, the network error, the status class.
    QString detail;

    // The message for the user in the text table in force.
    QString describe(std::chrono::seconds stallTimeout) const;
};

// The speed of a transfer, smoothed over half-second windows, and the time it still needs.
class TransferRate final {
public:
    static constexpr qint64 kWindowMs = 500;

    // Notes the bytes done by the moment (milliseconds since the start). False when the window is
    // not over yet and the figures stay as they were.
    bool note(qint64 milliseconds, qint64 bytes);
    // Zero until the first window is over.
    double bytesPerSecond() const { return m_rate; }
    // None while the speed or the total is unknown.
    std::optional<qint64> secondsLeft(qint64 bytesDone, qint64 bytesTotal) const;

private:
    qint64 m_windowStartMs = 0;
    qint64 m_windowStartBytes = 0;
    double m_rate = 0;
};

// Saves the file behind a URL (a clip's MP4) to disk. The bytes go through the thread's service
// network stack without the service's headers or token, following redirects, into a QSaveFile: the
// file appears under its name only once every byte has arrived; a failure or a cancel leaves
// whatever was there before (or nothing) and never a partial file.
//
// An HLS playlist (a ".m3u8" URL, or an answer with an HLS content type) is remuxed into one MP4 by
// the remux module (FFmpeg's libavformat, loaded when first needed) on a worker thread, also written
// through a QSaveFile; its progress comes from the playlist's total duration.
//
// A connection that brings no byte for the stall timeout (30 s) fails the download.
class ClipDownload final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kDefaultStallTimeout{30};

    explicit ClipDownload(QObject* parent = nullptr);
    // A download still running is cancelled; a worker thread ends by itself soon after.
    ~ClipDownload() override;
    ClipDownload(const ClipDownload&) = delete;
    ClipDownload& operator=(const ClipDownload&) = delete;

    void setStallTimeout(std::chrono::milliseconds timeout) { m_stallTimeout = timeout; }

    // Starts once; later calls are ignored. finished() always follows, never from inside start().
    void start(const QUrl& url, const QString& targetPath);
    // Stops the download; finished(false, ...) follows.
    void cancel();

    bool isRunning() const { return m_state == State::Running; }
    bool isRemuxing() const { return m_remux != nullptr; }
    QUrl url() const { return m_url; }
    QString targetPath() const { return m_target; }

    // True for URLs whose path ends in ".m3u8" and for the content types of HLS playlists.
    static bool isHlsUrl(const QUrl& url);
    static bool isHlsContentType(const QString& contentType);

signals:
    // bytesTotal is -1 while unknown. For a remux, both are the MP4's bytes, the total estimated
    // from the share of the playlist's duration done.
    void progress(qint64 bytesReceived, qint64 bytesTotal);
    // secondsLeft is -1 while unknown.
    void speedChanged(double bytesPerSecond, qint64 secondsLeft);
    void finished(bool ok, const QString& errorText);

private:
    enum class State { Idle, Running, Done };

    void startHttp(const QUrl& url);
    void startRemux(const QUrl& url);
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();
    void onRemuxFinished();
    void pollRemux();
    void abortWith(DownloadFailure failure);
    void reportProgress(qint64 received, qint64 total);
    void conclude(std::optional<DownloadFailure> failure);
    void finishLater(DownloadFailure failure);

    State m_state = State::Idle;
    QUrl m_url;
    QString m_target;
    std::chrono::milliseconds m_stallTimeout = kDefaultStallTimeout;

    std::unique_ptr<QSaveFile> m_file;
    QPointer<QNetworkReply> m_reply;
    std::optional<DownloadFailure> m_pendingFailure;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QTimer m_stallTimer;

    std::shared_ptr<HlsRemuxJob> m_remux;
    QPointer<QThread> m_remuxWorker;
    QTimer m_remuxPoll;

    QElapsedTimer m_clock;
    TransferRate m_rate;
};

// The downloads still running, held by the application context: a download outlives the panel or
// dialog that started it, and the camera view can ask whether any is running before it closes.
class ClipDownloads final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a download held here until it finishes.
    ClipDownload* start(const QUrl& url, const QString& targetPath);
    bool anyRunning() const { return runningCount() > 0; }
    int runningCount() const;
    void cancelAll();

signals:
    void runningCountChanged(int count);
};

// The name a saved clip is offered under: "<camera>_<ddMMyyyy_HHmm>-<HHmm>.<extension>", the
// extension taken from the URL's file (".mp4" for playlists, which are saved as MP4, and for URLs
// without one). Safe as a file name on Windows and elsewhere.
QString clipFileName(const QString& cameraName, const QDateTime& start, const QDateTime& end,
                     const QUrl& url);

// The camera's name as the start of a saved clip's file name, cut to 48 letters; "clip" when nothing
// of it is fit.
QString clipCameraLabel(const QString& cameraName);

// A listed clip's start or end as the service writes it ("dd.MM.yyyy HH:mm", local time); an
// invalid time when the text does not read so.
QDateTime clipTimeOf(const std::optional<QString>& text);

// The name a listed clip is offered under when saved: clipFileName() of its times and file URL, or
// the camera's label with ".mp4" when a time does not read.
QString clipSaveName(const QString& cameraName, const std::optional<QString>& start,
                     const std::optional<QString>& end, const std::optional<QString>& fileUrl);

} // namespace merova

/*
 * Takes one download from Idle through Running to Done, by way of either an HTTP reply or a remux
 * worker; both routes end in conclude(), which settles the file and emits finished(). A failure
 * met during an HTTP transfer waits in m_pendingFailure until the reply's own finished() carries
 * it there. A reply can turn into a remux once its headers show a playlist. The worker shares only
 * the job object with the download, whose handlers run on its own thread.
 */
#include "services/clip_download.h"

#include "languages/languages.h"
#include "services/hls_remux.h"
#include "services/service_network.h"
#include "utilities/file_names.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace merova {
namespace {

// The worker stores its counters without signalling, so they are read from here, four times a
// second.
constexpr int kRemuxPollMs = 250;
// A cancelled remux notices within one read; a download destroyed while remuxing (the program
// closing) waits this long for it, so that the worker discards its temporary file before the end.
constexpr unsigned long kRemuxExitWaitMs = 5000;

// A missing attribute converts to 0, so 0 means that no status was received.
int httpStatusOf(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

QString DownloadFailure::describe(std::chrono::seconds stallTimeout) const {
    const Languages& texts = Languages::of();
    switch (kind) {
    case Kind::HttpStatus:
        return texts.clipSaveHttpStatus().arg(httpStatus > 0 ? QString::number(httpStatus) : detail);
    case Kind::ConnectionDropped:
        return texts.clipSaveConnectionDropped();
    case Kind::Stalled:
        return texts.clipSaveStalled().arg(stallTimeout.count());
    case Kind::Disk:
        return texts.clipSaveDiskError().arg(detail);
    case Kind::Network:
        return texts.clipSaveNetworkError().arg(detail);
    case Kind::Cancelled:
        return texts.clipSaveCancelled();
    case Kind::Unavailable:
        return texts.clipSaveUnavailable().arg(detail);
    }
    // The switch names every kind, so only a value outside the enumeration gets here.
    return texts.clipSaveFailed();
}

bool TransferRate::note(qint64 milliseconds, qint64 bytes) {
    const qint64 elapsed = milliseconds - m_windowStartMs;
    // An early call leaves the window's start alone, so its bytes are counted when the window
    // closes.
    if (elapsed < kWindowMs)
        return false;
    // 500000 bytes in the first 500 ms give 1000000 per second. If the next 500 ms bring 200000,
    // that window's rate is 400000 and the figure moves a third of the way, to 800000. A first
    // window without bytes leaves the rate at 0, so the next one stands alone too.
    const double windowRate = static_cast<double>(bytes - m_windowStartBytes) * 1000.0 / elapsed;
    // The first window stands alone; later ones move the figure by a third, which keeps the time
    // left from jumping with every burst.
    m_rate = m_rate > 0 ? m_rate + (windowRate - m_rate) / 3.0 : windowRate;
    m_windowStartMs = milliseconds;
    m_windowStartBytes = bytes;
    return true;
}

std::optional<qint64> TransferRate::secondsLeft(qint64 bytesDone, qint64 bytesTotal) const {
    if (m_rate <= 0 || bytesTotal < 0)
        return std::nullopt;
    // Rounded up: 1500 bytes left at 1000 per second give 2. The clamp keeps the time from going
    // negative when more bytes arrived than the total promised.
    return static_cast<qint64>(std::ceil(std::max<qint64>(bytesTotal - bytesDone, 0) / m_rate));
}

ClipDownload::ClipDownload(QObject* parent) : QObject(parent) {
    // Restarted with each batch of bytes, so it measures silence and not the length of the
    // transfer. A remux does not use it: the worker is given the timeout instead.
    m_stallTimer.setSingleShot(true);
    connect(&m_stallTimer, &QTimer::timeout, this, [this] {
        abortWith({DownloadFailure::Kind::Stalled, 0, QString()});
    });
    m_remuxPoll.setInterval(kRemuxPollMs);
    connect(&m_remuxPoll, &QTimer::timeout, this, &ClipDownload::pollRemux);
}

ClipDownload::~ClipDownload() {
    // The flag must be set before the wait, or the worker would have no reason to stop. The worker
    // holds its own share of the job, so the job stays valid even if the wait runs out.
    if (m_remux)
        m_remux->cancel = true;
    if (m_remuxWorker)
        m_remuxWorker->wait(kRemuxExitWaitMs);
    // An open m_file needs no step of its own: a QSaveFile destroyed without commit() discards
    // what was written.
    if (m_reply) {
        // No finished() for anyone any more: the reply goes with its handlers disconnected.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

// Only the path counts, so a query after it does not hide the ending, and "LIVE.M3U8" matches too.
bool ClipDownload::isHlsUrl(const QUrl& url) {
    return url.path().endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive);
}

bool ClipDownload::isHlsContentType(const QString& contentType) {
    // Parameters are cut off and case is ignored: "Audio/MPEGURL; charset=utf-8" becomes
    // "audio/mpegurl".
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    return type == QLatin1String("application/vnd.apple.mpegurl") ||
           type == QLatin1String("application/x-mpegurl") || type == QLatin1String("audio/mpegurl") ||
           type == QLatin1String("audio/x-mpegurl");
}

void ClipDownload::start(const QUrl& url, const QString& targetPath) {
    if (m_state != State::Idle)
        return;
    // Set before the URL is checked, because conclude() ignores calls in any other state and a
    // refused URL would never emit finished().
    m_state = State::Running;
    m_url = url;
    m_target = targetPath;
    m_clock.start();
    if (!url.isValid() || url.isRelative()) {
        finishLater({DownloadFailure::Kind::Network, 0, url.errorString()});
        return;
    }
    // The service names the file: only a web address may be fetched, never a local file.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        finishLater(
            {DownloadFailure::Kind::Network, 0, QStringLiteral("unsupported scheme: %1").arg(scheme)});
        return;
    }
    // The URL alone decides here; a playlist under another name is recognised in onMetaData().
    if (isHlsUrl(url))
        startRemux(url);
    else
        startHttp(url);
}

void ClipDownload::startHttp(const QUrl& url) {
    // Opened before the request is made, so a target that cannot be written fails without any
    // network traffic.
    m_file = std::make_unique<QSaveFile>(m_target);
    if (!m_file->open(QIODevice::WriteOnly)) {
        finishLater({DownloadFailure::Kind::Disk, 0, m_file->errorString()});
        return;
    }
    // A plain request: the file server needs neither the service's headers nor its token.
    QNetworkRequest request(url);
    // Redirects may lead from http to https but not back.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = serviceNetwork().get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ClipDownload::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &ClipDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ClipDownload::onReplyFinished);
    m_stallTimer.start(m_stallTimeout);
}

void ClipDownload::onMetaData() {
    if (!m_reply || m_pendingFailure)
        return;
    const int status = httpStatusOf(*m_reply);
    if (status >= 300 && status < 400)
        return; // a redirect on its way
    if (status >= 400) {
        // The reply ends by itself with the short error page, which is not written; aborting it
        // from inside this signal would make it report its error twice.
        m_pendingFailure = DownloadFailure{DownloadFailure::Kind::HttpStatus, status, QString()};
        return;
    }
    if (isHlsContentType(m_reply->header(QNetworkRequest::ContentTypeHeader).toString())) {
        // A playlist behind an ordinary URL: remux from where the redirects led.
        const QUrl playlist = m_reply->url();
        // Disconnecting has to come before abort(), which emits finished() at once:
        // onReplyFinished() would then conclude the download instead of letting the remux begin.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply.clear();
        m_stallTimer.stop();
        // Dropped uncommitted, which leaves the target to the worker. conclude() must find no file
        // here, or it would commit an empty one over the worker's result.
        m_file.reset();
        startRemux(playlist);
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // -1 stands for unknown and switches off both the short-body check in onReplyFinished() and
    // the time left.
    m_total = length.isValid() ? length.toLongLong() : -1;
}

void ClipDownload::onReadyRead() {
    if (!m_reply || m_pendingFailure)
        return;
    // Only body bytes extend the stall limit; headers and redirects do not.
    m_stallTimer.start(m_stallTimeout);
    const QByteArray bytes = m_reply->readAll();
    if (m_file->write(bytes) != bytes.size()) {
        // abort() can run onReplyFinished() and conclude() before this returns, so m_file and
        // m_reply may be gone afterwards and must not be touched.
        abortWith({DownloadFailure::Kind::Disk, 0, m_file->errorString()});
        return;
    }
    m_received += bytes.size();
    reportProgress(m_received, m_total);
}

// The shared way out for a cancel, a stall and a failed write. It does not conclude the download
// itself: the reply's finished() or the end of the worker does.
void ClipDownload::abortWith(DownloadFailure failure) {
    if (m_state != State::Running)
        return;
    if (m_remux) {
        m_remux->cancel = true;
        return; // the worker ends with the failure of its own
    }
    // The first failure wins: a cancel while the error page of a 404 is still arriving is reported
    // as the 404.
    if (!m_pendingFailure)
        m_pendingFailure = std::move(failure);
    if (m_reply)
        m_reply->abort(); // finished() follows at once
}

void ClipDownload::onReplyFinished() {
    if (!m_reply)
        return;
    QNetworkReply& reply = *m_reply;
    // Looked at first, because after an abort() from here the reply itself would only speak of a
    // cancelled operation, not of the stall or disk error behind it.
    std::optional<DownloadFailure> failure = m_pendingFailure;
    if (!failure) {
        // The status is tested before reply.error(), since a 404 sets an error there as well. A
        // body that ends at 700 of 1000 announced bytes without an error counts as a dropped
        // connection. A failed host lookup has status 0, passes the first test and ends as
        // Network.
        const int status = httpStatusOf(reply);
        // Redirects are followed; any other final answer but 2xx carries no clip.
        if (status != 0 && (status < 200 || status > 299))
            failure = DownloadFailure{DownloadFailure::Kind::HttpStatus, status, QString()};
        else if (reply.error() == QNetworkReply::RemoteHostClosedError ||
                 (reply.error() == QNetworkReply::NoError && m_total >= 0 && m_received < m_total))
            failure = DownloadFailure{DownloadFailure::Kind::ConnectionDropped, 0, QString()};
        else if (reply.error() != QNetworkReply::NoError)
            failure = DownloadFailure{DownloadFailure::Kind::Network, 0, reply.errorString()};
    }
    // The reply is let go before conclude() emits finished(), so listeners find none left. Its
    // deletion is deferred because its own signal is still being delivered.
    reply.disconnect(this);
    reply.deleteLater();
    m_reply.clear();
    conclude(failure);
}

void ClipDownload::startRemux(const QUrl& url) {
    m_remux = std::make_shared<HlsRemuxJob>();
    // The lambda takes copies and a share of the job but never this, so the worker can outlast the
    // download.
    QThread* worker = QThread::create([job = m_remux, url, target = m_target, stall = m_stallTimeout] {
        runHlsRemux(*job, url, target, stall);
    });
    worker->setObjectName(QStringLiteral("clip remux"));
    m_remuxWorker = worker;
    // The thread object outlives this download when it is destroyed mid-way: it goes once done.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The thread emits finished() from the worker, so this slot is queued to the download's thread
    // and runs after the job's failure has been written.
    connect(worker, &QThread::finished, this, &ClipDownload::onRemuxFinished);
    worker->start();
    m_remuxPoll.start();
}

void ClipDownload::pollRemux() {
    if (!m_remux)
        return;
    const qint64 bytes = m_remux->bytesWritten;
    const qint64 done = m_remux->mediaDoneMs;
    const qint64 total = m_remux->mediaTotalMs;
    // 2000000 bytes for 10000 of 40000 ms give an estimated total of 8000000. The maximum keeps
    // the total from falling below the bytes already written when the time done exceeds the
    // playlist's duration.
    reportProgress(bytes, total > 0 && done > 0 ? std::max(bytes, bytes * total / done) : -1);
}

void ClipDownload::onRemuxFinished() {
    if (!m_remux)
        return;
    m_remuxPoll.stop();
    // A last reading, so listeners get the worker's final counts and not those of up to 250 ms
    // ago.
    pollRemux();
    // Copied out before the reset, which may destroy the job.
    const std::optional<DownloadFailure> failure = m_remux->failure;
    m_remux.reset();
    conclude(failure);
}

void ClipDownload::reportProgress(qint64 received, qint64 total) {
    emit progress(received, total);
    // The clock runs from start(), so the wait for the server's first byte lowers the first
    // figure. Speed is reported only when a window closes, progress on every call.
    if (m_rate.note(m_clock.elapsed(), received))
        emit speedChanged(m_rate.bytesPerSecond(), m_rate.secondsLeft(received, total).value_or(-1));
}

void ClipDownload::conclude(std::optional<DownloadFailure> failure) {
    if (m_state != State::Running)
        return;
    // Left before any signal goes out, so a listener that calls cancel() meets the state guard and
    // finished() is emitted only once.
    m_state = State::Done;
    m_stallTimer.stop();
    m_remuxPoll.stop();
    if (m_file) {
        // commit() moves the temporary file to the target name and can still fail, so success is
        // not settled until it returns. For a remux there is no file here.
        if (failure)
            m_file->cancelWriting();
        else if (!m_file->commit())
            failure = DownloadFailure{DownloadFailure::Kind::Disk, 0, m_file->errorString()};
        // Uncommitted, the temporary file goes with the object; the target stays as it was.
        m_file.reset();
    }
    if (!failure) {
        // Read from disk, so a transfer with an unknown or estimated total also ends with both
        // figures equal.
        const qint64 size = QFileInfo(m_target).size();
        emit progress(size, size);
    }
    // Rounded up for the message: a limit of 500 ms reads as 1 second, not 0.
    const auto stall = std::chrono::ceil<std::chrono::seconds>(m_stallTimeout);
    emit finished(!failure, failure ? failure->describe(stall) : QString());
}

void ClipDownload::finishLater(DownloadFailure failure) {
    // Waits for the event loop, so a caller may connect to finished() after start() returns. If
    // the download is destroyed first, the call is dropped. A cancel() in between does not change
    // the failure reported.
    QTimer::singleShot(0, this, [this, failure] { conclude(failure); });
}

void ClipDownload::cancel() {
    abortWith({DownloadFailure::Kind::Cancelled, 0, QString()});
}

ClipDownload* ClipDownloads::start(const QUrl& url, const QString& targetPath) {
    auto* download = new ClipDownload(this);
    // Connected before start(), and the deletion is deferred because the download is still
    // emitting when this runs.
    connect(download, &ClipDownload::finished, this, [this, download] {
        download->deleteLater();
        // A finishing download no longer counts as running.
        emit runningCountChanged(runningCount());
    });
    download->start(url, targetPath);
    // A download whose URL was refused still counts here: it stays in Running until its queued
    // conclude() runs.
    emit runningCountChanged(runningCount());
    return download;
}

int ClipDownloads::runningCount() const {
    // Finished downloads remain children until their deferred deletion, so the state is checked as
    // well.
    const auto downloads = findChildren<ClipDownload*>(QString(), Qt::FindDirectChildrenOnly);
    return static_cast<int>(
        std::count_if(downloads.begin(), downloads.end(),
                      [](const ClipDownload* download) { return download->isRunning(); }));
}

void ClipDownloads::cancelAll() {
    // cancel() can emit finished() before it returns, but the handler in start() only defers the
    // deletion, so the pointers in this list stay valid through the loop.
    for (ClipDownload* download : findChildren<ClipDownload*>(QString(), Qt::FindDirectChildrenOnly))
        download->cancel();
}

QString clipCameraLabel(const QString& cameraName) {
    // Keeps the whole name within the 255 bytes file systems allow, even in four-byte UTF-8 letters.
    constexpr qsizetype kMaxLabelLength = 48;
    // At four bytes each, 48 letters take 192 bytes, which leaves 63 for the times and the
    // extension.
    const QString label = sanitizedFileName(cameraName, kMaxLabelLength);
    return label.isEmpty() ? QStringLiteral("clip") : label;
}

QString clipFileName(const QString& cameraName, const QDateTime& start, const QDateTime& end,
                     const QUrl& url) {
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    // A path ending in "clip.MOV" gives "mov". An ending longer than five characters, or one with
    // punctuation, is not taken into the file name and "mp4" is used.
    const bool usable =
        !suffix.isEmpty() && suffix.size() <= 5 && suffix != QLatin1String("m3u8") &&
        suffix != QLatin1String("m3u") &&
        std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetterOrNumber(); });
    const QString stem =
        QStringLiteral("%1_%2-%3")
            .arg(clipCameraLabel(cameraName), start.toString(QStringLiteral("ddMMyyyy_HHmm")),
                 end.toString(QStringLiteral("HHmm")));
    return stem + QLatin1Char('.') + (usable ? suffix : QStringLiteral("mp4"));
}

QDateTime clipTimeOf(const std::optional<QString>& text) {
    // A missing text is parsed like an unreadable one and gives an invalid time.
    return QDateTime::fromString(text.value_or(QString()), QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString clipSaveName(const QString& cameraName, const std::optional<QString>& start,
                     const std::optional<QString>& end, const std::optional<QString>& fileUrl) {
    const QDateTime from = clipTimeOf(start);
    const QDateTime to = clipTimeOf(end);
    // Both times are needed; a single readable one is left out of the name.
    if (from.isValid() && to.isValid())
        return clipFileName(cameraName, from, to, QUrl(fileUrl.value_or(QString())));
    return clipCameraLabel(cameraName) + QStringLiteral(".mp4");
}

} // namespace merova

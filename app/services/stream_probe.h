#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <optional>

namespace merova {

// How long one GET of a playlist may take before it counts as unanswered.
inline constexpr std::chrono::milliseconds kProbeRequestLimit{10000};
// The pause between two tries of a playlist the service has not served yet.
inline constexpr std::chrono::milliseconds kProbeRetryPause{2000};

// Asks whether the service serves an HLS playlist yet: a recording the service has just been asked
// for may take a few tries to appear. Plain GETs without any of the service's headers; only the
// status code is read, and each reply is aborted once its status is known, so a long playlist is
// never downloaded.
//
// The probe owns the probes it runs: when it is destroyed, every pending probe aborts its request or
// cuts its pause short and ends with nothing, touching nothing of the probe.
class StreamProbe final : public QObject {
    Q_OBJECT
public:
    explicit StreamProbe(QObject* parent = nullptr);
    StreamProbe(std::chrono::milliseconds requestLimit, std::chrono::milliseconds retryPause,
                QObject* parent = nullptr);
    ~StreamProbe() override;

    // true once a first GET answers 200 and one of up to five further GETs, a pause apart, answers
    // 200 too; false when the first answers another status or none of the five answers 200; nothing
    // when the first GET gets no answer at all (no connection, unknown host, no answer within the
    // limit) or when the probe is destroyed before it ends.
    QCoro::Task<std::optional<bool>> streamUrlIsAvailable(QUrl url);

private:
    // The status of one GET, or nothing when no answer came within the limit.
    QCoro::Task<std::optional<int>> statusOf(QUrl url);
    QCoro::Task<void> pause();

    std::chrono::milliseconds m_requestLimit;
    std::chrono::milliseconds m_retryPause;
};

} // namespace merova

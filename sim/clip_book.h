#pragma once

#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace merova::sim {

namespace clip_status {
inline constexpr int kProcessing = 1;
inline constexpr int kReady = 4;
} // namespace clip_status

struct Clip {
    QString id;
    QString cameraId;
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t createdAt = 0;
    std::int64_t readyAt = 0;
    // Seeded clips keep the status they were given (failed, deleted, ...).
    std::optional<int> fixedStatus;
    QString fixedStatusName;

    // Processing until readyAt, then ready.
    int statusAt(std::int64_t now) const;
};

// The clips cut from the cameras' recordings. Safe to use from the server's worker threads.
class ClipBook final {
public:
    explicit ClipBook(std::int64_t readyDelaySeconds);

    Clip create(const QString& cameraId, std::int64_t from, std::int64_t to, std::int64_t now);
    // A clip asked for before the service started, ready at `readyAt`.
    void addEarlier(const QString& cameraId, std::int64_t from, std::int64_t to, std::int64_t readyAt);
    void addFixed(const QString& cameraId, std::int64_t from, std::int64_t to, int status,
                  const QString& statusName, std::int64_t now);
    // In creation order.
    std::vector<Clip> list(const QString& cameraId) const;
    std::optional<Clip> find(const QString& id) const;

private:
    QString nextId();

    std::int64_t m_readyDelay;
    mutable std::mutex m_mutex;
    std::vector<Clip> m_clips;
    int m_counter = 0;
};

} // namespace merova::sim

/*
 * Keeps each camera's seed, current status and recording timeline together and serves queries and
 * commands on them by id. The constructor builds the timelines and an index from id to position;
 * after that the set of cameras stays fixed and only status and timeline change, both through
 * apply. Methods that touch this state take the one mutex and hand out copies, so callers hold no
 * references into the registry. The current time comes in as an argument.
 */
#include "sim/camera_registry.h"

#include <cmath>

namespace merova::sim {

std::uint64_t stableHash(const QString& text) {
    std::uint64_t hash = 14695981039346656037ull;
    // The cast keeps bytes above 127 from being sign-extended where char is signed: 0xC3 must
    // enter the hash as 0xC3, not with its upper 56 bits set. The multiplication wraps modulo
    // 2^64, as the hash intends.
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

CameraRegistry::CameraRegistry(const CatalogSeed& seed, std::int64_t now) {
    m_cameras.reserve(static_cast<std::size_t>(seed.cameras.size()));
    for (const auto& camera : seed.cameras) {
        const bool recording = camera_status::isRecording(camera.status);
        auto timeline =
            RecordingTimeline::synthesize(stableHash(camera.id), camera.historyDays, now, recording);
        // A camera seeded as recording needs an open recording from the outset, so that status and
        // timeline agree and a later StopRecording has something to close.
        if (recording)
            timeline.start(now);
        // The size before the push is the position the camera is about to take, so this line must
        // come before the push_back.
        m_index[camera.id] = m_cameras.size();
        m_cameras.push_back({camera, camera.status, std::move(timeline)});
    }
}

std::vector<CameraView> CameraRegistry::list(const QString& categoryId) const {
    std::lock_guard lock(m_mutex);
    std::vector<CameraView> cameras;
    for (const auto& camera : m_cameras) {
        if (categoryId.isEmpty() || camera.seed.categoryId == categoryId)
            cameras.push_back({camera.seed, camera.status});
    }
    return cameras;
}

std::optional<CameraView> CameraRegistry::find(const QString& id) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return std::nullopt;
    const auto& camera = m_cameras[it->second];
    return CameraView{camera.seed, camera.status};
}

std::optional<CommandOutcome> CameraRegistry::apply(const QString& id, Command command, std::int64_t now) {
    using namespace camera_status;
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return std::nullopt;
    Camera& camera = m_cameras[it->second];
    const bool broadcasting = isBroadcasting(camera.status);
    const bool recording = isRecording(camera.status);
    switch (command) {
    case Command::StartStreaming:
        if (broadcasting)
            return CommandOutcome{false, Text::BroadcastAlreadyActive};
        // Only an offline camera is refused here; a stopped or failed one may start.
        if (camera.status == kOffline)
            return CommandOutcome{false, Text::CameraOffline};
        camera.status = kLive;
        return CommandOutcome{true, Text::BroadcastStarted};
    case Command::StopStreaming:
        // Both recording codes also count as broadcasting, so without this test the camera would
        // become stopped while its timeline went on recording.
        if (recording)
            return CommandOutcome{false, Text::StopRecordingFirst};
        if (!broadcasting)
            return CommandOutcome{false, Text::BroadcastNotActive};
        camera.status = kStopped;
        return CommandOutcome{true, Text::BroadcastStopped};
    case Command::StartRecording:
        if (recording)
            return CommandOutcome{false, Text::RecordingAlreadyActive};
        if (!broadcasting)
            return CommandOutcome{false, Text::BroadcastRequiredForRecording};
        if (!camera.seed.recordSubscription)
            return CommandOutcome{false, Text::NoRecordSubscription};
        // Status and timeline change under the same lock, so no reader sees a recording status
        // without its open recording.
        camera.status = kLiveRecording;
        camera.timeline.start(now);
        return CommandOutcome{true, Text::RecordingStarted};
    case Command::StopRecording:
        if (!recording)
            return CommandOutcome{false, Text::RecordingNotActive};
        // The broadcast outlives the recording. A scheduled recording (8) also ends up as plain
        // live (1).
        camera.status = kLive;
        camera.timeline.stop(now);
        return CommandOutcome{true, Text::RecordingStopped};
    }
    return std::nullopt;
}

std::optional<std::vector<Span>> CameraRegistry::spansWithin(const QString& id, std::int64_t from,
                                                             std::int64_t to, std::int64_t now) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return std::nullopt;
    return m_cameras[it->second].timeline.spansWithin(from, to, now);
}

std::optional<std::optional<Span>> CameraRegistry::totalSpan(const QString& id, std::int64_t now) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return std::nullopt;
    // This wraps the timeline's answer in the outer optional, so an empty answer stays distinct
    // from the unknown camera above.
    return m_cameras[it->second].timeline.total(now);
}

bool CameraRegistry::isRecordedAt(const QString& id, std::int64_t moment, std::int64_t now) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(id);
    return it != m_index.end() && m_cameras[it->second].timeline.contains(moment, now);
}

std::optional<MonitoringFigures> CameraRegistry::monitoring(const QString& id, std::int64_t now) const {
    // find takes and releases the mutex itself. Locking here as well would deadlock, since
    // std::mutex is not recursive; the rest works on the copy.
    const auto camera = find(id);
    if (!camera)
        return std::nullopt;
    if (!camera_status::isBroadcasting(camera->status))
        return MonitoringFigures{};
    const std::uint64_t hash = stableHash(id);
    // The phase runs from 0 to 6.27, about one full turn, so that cameras do not rise and fall
    // together.
    const double phase = static_cast<double>(hash % 628) / 100.0;
    const double wave = std::sin(static_cast<double>(now) / 20.0 + phase);
    // The result lies between 600 and 1799: 900, plus 0 to 599 fixed by the id, plus a swing of at
    // most 300 either way. A negative swing wraps in the unsigned sum, but the total still comes
    // out right.
    const auto bytesIn = static_cast<std::int64_t>(900 + hash % 600 + std::lround(300 * wave));
    // Steps through 1 to 4 viewers, moving on every 15 units of time. With hash 1000 and now 30,
    // (2 + 1000) % 4 is 2, which gives 3 viewers.
    const auto viewers = static_cast<std::int64_t>(1 + (static_cast<std::uint64_t>(now) / 15 + hash) % 4);
    return MonitoringFigures{bytesIn, bytesIn * viewers, viewers};
}

} // namespace merova::sim

#pragma once

#include "sim/catalog_seed.h"
#include "sim/recording_timeline.h"
#include "sim/sim_texts.h"

#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace merova::sim {

struct CameraView {
    CameraSeed seed;
    int status = 0;
};

enum class Command { StartStreaming, StopStreaming, StartRecording, StopRecording };

struct CommandOutcome {
    bool success = false;
    Text text = Text::BadRequest;
};

struct MonitoringFigures {
    std::int64_t bytesIn = 0; // Kbps uploaded by the camera
    std::int64_t bytesOut = 0;
    std::int64_t totalConnections = 0;
};

// The cameras of the service with their broadcast and recording state. Safe to use from the
// server's worker threads.
//
// Broadcast and recording form one state machine over the status code: a recording needs a running
// broadcast, and a broadcast cannot stop while it records. A camera that is not connected
// (status 2) cannot start broadcasting.
class CameraRegistry final {
public:
    CameraRegistry(const CatalogSeed& seed, std::int64_t now);

    // In seed order; an empty category id gives every camera.
    std::vector<CameraView> list(const QString& categoryId) const;
    std::optional<CameraView> find(const QString& id) const;

    // None when there is no such camera.
    std::optional<CommandOutcome> apply(const QString& id, Command command, std::int64_t now);

    std::optional<std::vector<Span>> spansWithin(const QString& id, std::int64_t from, std::int64_t to,
                                                 std::int64_t now) const;
    // Outer none: no such camera; inner none: nothing recorded.
    std::optional<std::optional<Span>> totalSpan(const QString& id, std::int64_t now) const;
    bool isRecordedAt(const QString& id, std::int64_t moment, std::int64_t now) const;

    // Figures that drift with time while the camera broadcasts, zero otherwise.
    std::optional<MonitoringFigures> monitoring(const QString& id, std::int64_t now) const;

private:
    struct Camera {
        CameraSeed seed;
        int status = 0;
        RecordingTimeline timeline;
    };

    mutable std::mutex m_mutex;
    std::vector<Camera> m_cameras;
    std::map<QString, std::size_t> m_index;
};

// FNV-1a of the UTF-8 text: the same value in every run and on every platform.
std::uint64_t stableHash(const QString& text);

} // namespace merova::sim

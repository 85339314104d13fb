#pragma once

#include "plugins/video_player/video_player_export.h"

#include <QString>

#include <mpv/client.h>
#include <mpv/render.h>

#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace merova {

// The libmpv entry points the video plug-ins call, resolved from the library at run time.
struct MpvApi {
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_command_async) commandAsync = nullptr;
    decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&mpv_get_property) getProperty = nullptr;
    decltype(&mpv_render_context_create) renderContextCreate = nullptr;
    decltype(&mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
    decltype(&mpv_render_context_update) renderContextUpdate = nullptr;
    decltype(&mpv_render_context_render) renderContextRender = nullptr;
    decltype(&mpv_render_context_free) renderContextFree = nullptr;
};

// Loads libmpv on first need instead of at process start: the library drags in a few hundred
// others (ffmpeg and its codecs) that would delay the first window. The load runs on a worker
// thread started by startLoading(); api() waits for it. The library stays loaded until the process
// exits. Everything made from an MpvLibrary (players, cores, render contexts) must go before it.
class MEROVA_VIDEO_PLAYER_EXPORT MpvLibrary final {
public:
    // A name and version as QLibrary takes them ("mpv", 2 is libmpv.so.2); version < 0 for none.
    struct Candidate {
        QString name;
        int version = -1;
    };

    // The names libmpv 0.35 is installed under on this platform, tried in order.
    static std::vector<Candidate> defaultCandidates();
    // The instance players use unless they are given another one.
    static MpvLibrary& shared();

    explicit MpvLibrary(std::vector<Candidate> candidates = defaultCandidates());
    // Waits for a load still running.
    ~MpvLibrary() = default;
    MpvLibrary(const MpvLibrary&) = delete;
    MpvLibrary& operator=(const MpvLibrary&) = delete;

    // Starts the load in the background and returns at once; later calls do nothing. Thread-safe.
    void startLoading();
    // Waits for the load (starting it if needed). nullptr when the library or one of its entry
    // points is missing; error() then says why. Thread-safe.
    const MpvApi* api();
    // Empty once the library is loaded.
    QString error();

private:
    struct Outcome {
        std::optional<MpvApi> api;
        QString error;
    };
    static Outcome load(const std::vector<Candidate>& candidates);
    const Outcome& outcome();

    const std::vector<Candidate> m_candidates;
    std::once_flag m_started;
    std::shared_future<Outcome> m_outcome;
};

} // namespace merova

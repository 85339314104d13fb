#pragma once

#include <mpv/client.h>

namespace merova::bench {

// The libmpv entry points the watch calls: linked directly by the floor, resolved from the loaded
// library by the client's side.
struct MpvClientCalls {
    decltype(&mpv_create_client) createClient = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_destroy) destroy = nullptr;
};

// A second client of a core, made when new media is asked for: it hears the core's own word that
// a file has started and then shown its first frame, whatever the core's owner reads of its events.
// Must be released before the core goes.
class PlaybackRestartWatch final {
public:
    PlaybackRestartWatch(mpv_handle* core, MpvClientCalls calls)
        : m_calls(calls), m_client(core && calls.createClient ? calls.createClient(core, "bench") : nullptr) {
    }
    ~PlaybackRestartWatch() { release(); }
    PlaybackRestartWatch(const PlaybackRestartWatch&) = delete;
    PlaybackRestartWatch& operator=(const PlaybackRestartWatch&) = delete;

    // True once a file started after the watch began has shown its first frame.
    bool restarted() {
        while (m_client && !m_restarted) {
            const mpv_event* event = m_calls.waitEvent(m_client, 0);
            if (event->event_id == MPV_EVENT_NONE)
                break;
            if (event->event_id == MPV_EVENT_SHUTDOWN)
                release();
            else if (event->event_id == MPV_EVENT_START_FILE)
                m_started = true;
            else if (event->event_id == MPV_EVENT_PLAYBACK_RESTART && m_started)
                m_restarted = true;
        }
        return m_restarted;
    }

    void release() {
        if (m_client)
            m_calls.destroy(m_client);
        m_client = nullptr;
    }

private:
    MpvClientCalls m_calls;
    mpv_handle* m_client;
    bool m_started = false;
    bool m_restarted = false;
};

} // namespace merova::bench

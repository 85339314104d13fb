/*
 * Finds libmpv, loads it on a worker thread and collects its entry points in one table.
 * startLoading() launches load() once; api() and error() both go through outcome(), which starts
 * the load if needed and blocks until it ends. The result is then fixed: either a full table with
 * an empty error, or no table and a message naming each failed attempt.
 */
#include "plugins/video_player/mpv_library.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QStringList>

#include <utility>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideo, "merova.video", QtWarningMsg)

template <typename Function>
bool resolve(QLibrary& library, const char* symbol, Function& slot, QStringList& missing) {
    slot = reinterpret_cast<Function>(library.resolve(symbol));
    if (!slot)
        missing << QString::fromLatin1(symbol);
    return slot != nullptr;
}

// Every entry point must be there: a libmpv too old for one of them is as unusable as none.
QStringList resolveAll(QLibrary& library, MpvApi& api) {
    // Lookup continues after a miss, so the message can name every absent function at once.
    QStringList missing;
    resolve(library, "mpv_error_string", api.errorString, missing);
    resolve(library, "mpv_create", api.create, missing);
    resolve(library, "mpv_set_option_string", api.setOptionString, missing);
    resolve(library, "mpv_initialize", api.initialize, missing);
    resolve(library, "mpv_terminate_destroy", api.terminateDestroy, missing);
    resolve(library, "mpv_observe_property", api.observeProperty, missing);
    resolve(library, "mpv_set_wakeup_callback", api.setWakeupCallback, missing);
    resolve(library, "mpv_wait_event", api.waitEvent, missing);
    resolve(library, "mpv_command_async", api.commandAsync, missing);
    resolve(library, "mpv_set_property_async", api.setPropertyAsync, missing);
    resolve(library, "mpv_get_property", api.getProperty, missing);
    resolve(library, "mpv_render_context_create", api.renderContextCreate, missing);
    resolve(library, "mpv_render_context_set_update_callback", api.renderContextSetUpdateCallback, missing);
    resolve(library, "mpv_render_context_update", api.renderContextUpdate, missing);
    resolve(library, "mpv_render_context_render", api.renderContextRender, missing);
    resolve(library, "mpv_render_context_free", api.renderContextFree, missing);
    return missing;
}

QString cannotLoad(const QString& why) {
    return QStringLiteral("the video library libmpv cannot be loaded: %1").arg(why);
}

} // namespace

std::vector<MpvLibrary::Candidate> MpvLibrary::defaultCandidates() {
#if defined(Q_OS_WIN)
    return {{QStringLiteral("libmpv-2")}, {QStringLiteral("mpv-2")}, {QStringLiteral("mpv-1")}};
#else
    return {{QStringLiteral("mpv"), 2}};
#endif
}

MpvLibrary& MpvLibrary::shared() {
    // C++ makes the first initialisation of a local static thread-safe, so concurrent first
    // callers get the same finished object.
    static MpvLibrary library;
    return library;
}

MpvLibrary::MpvLibrary(std::vector<Candidate> candidates) : m_candidates(std::move(candidates)) {}

void MpvLibrary::startLoading() {
    // A concurrent caller waits here until m_outcome is assigned, so outcome() can read it right
    // after startLoading().
    std::call_once(m_started, [this] {
        // The async policy forces a separate thread; the default could put the work off until
        // get(). The task works on its own copy of the candidates, and share() lets get() be
        // called repeatedly.
        m_outcome = std::async(std::launch::async, &MpvLibrary::load, m_candidates).share();
    });
}

const MpvLibrary::Outcome& MpvLibrary::outcome() {
    startLoading();
    return m_outcome.get();
}

const MpvApi* MpvLibrary::api() {
    const Outcome& loaded = outcome();
    // Points into the stored result, so the table stays valid as long as this MpvLibrary.
    return loaded.api ? &*loaded.api : nullptr;
}

QString MpvLibrary::error() {
    return outcome().error;
}

MpvLibrary::Outcome MpvLibrary::load(const std::vector<Candidate>& candidates) {
    QStringList failures;
    // The first candidate that loads and has every entry point wins; failures before it are then
    // dropped without a log message.
    for (const Candidate& candidate : candidates) {
        // QLibrary's destructor leaves the library loaded, which is what the process wants.
        QLibrary library;
        library.setFileNameAndVersion(candidate.name, candidate.version);
        if (!library.load()) {
            failures << library.errorString();
            continue;
        }
        // A new table for each candidate keeps pointers from a rejected library out of the next
        // one.
        MpvApi api;
        // Loading is not enough: a library without mpv_render_context_free, say, is noted as
        // lacking it and the next name is tried.
        if (const QStringList missing = resolveAll(library, api); !missing.isEmpty()) {
            failures
                << QStringLiteral("%1 lacks %2").arg(library.fileName(), missing.join(QStringLiteral(", ")));
            continue;
        }
        return {api, {}};
    }
    // Happens only with an empty candidate list, since each failed candidate adds an entry; the
    // message then still gives a reason.
    if (failures.isEmpty())
        failures << QStringLiteral("no library name to try");
    const QString error = cannotLoad(failures.join(QStringLiteral("; ")));
    qCWarning(lcVideo).noquote() << error;
    return {std::nullopt, error};
}

} // namespace merova

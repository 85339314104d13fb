#pragma once

// A program that shows the client's screens against a running service, set up as the host sets up:
// the application context, a store holding the token, the service's address, the language and the
// assets; on request, the video plug-ins registered as the host registers them.
#include "engine/plugin_registrar.h"
#include "state/app_context.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

class QWidget;

namespace merova {
class MpvPlayer;
class Navigator;
} // namespace merova

namespace merova::bench {

class ClientSession {
public:
    void signIn(const QString& apiBase, const QString& token, const QString& language,
                const QString& assetsFolder);
    // Registers the video plug-ins and has the screens use them.
    PluginRegistrar& useVideoPlugins();
    // The client of a camera-view run, as the host has it once it has settled: signed in to `apiBase`
    // in English with the build's assets, the video plug-ins in use and libmpv loaded. Gives a
    // navigator laid out in `window` whose root stands in for the home screen with a text, as the
    // home screen shows texts long before anything is opened: the font database is not the opened
    // page's to load.
    Navigator* startForRun(QWidget& window, const QString& apiBase, const QString& token);
    // A file in the session's own folder, which goes with it.
    QString filePath(const QString& name) const { return m_store.filePath(name); }

private:
    AppContext m_context;
    QTemporaryDir m_store;
    PluginRegistrar m_registrar;
};

// Frames dropped so far by the player's decoder and video output; nothing without a core.
std::optional<long long> droppedFrames(const MpvPlayer& player);

// The render path of the video output in use, or "none".
QString videoRenderPath();

} // namespace merova::bench

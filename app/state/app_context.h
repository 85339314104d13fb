#pragma once

#include "engine/network_reachability.h"
#include "engine/url_launcher.h"
#include "languages/localization_scope.h"
#include "services/clip_download.h"
#include "state/camera_view/preview_frame_cache.h"
#include "state/camera_view_session.h"
#include "state/home/camera_catalog.h"
#include "state/timeline_session.h"
#include "state/wall/wall_selection.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace merova {

class KeyValueStore;
class LocaleRoot;

// Everything the running application shares between its screens: the local store, the locale and
// its text table, the home screen's lists, what the camera view shows, the live wall's choice, the bundled
// assets, the version, the link opener, the reachability plug-in, and the objects of the widget layer hung
// under it (picture loader, progress dialog). The root owns the one context of a run; a test builds a fresh
// one for each case.
//
// A new context is the one in force for its lifetime; when it ends, the newest context still alive
// takes over again, so that the static helpers (SecureStorageHelper, CameraCatalog::instance, ...)
// reach the right one without being handed it.
class AppContext final : public QObject {
    Q_OBJECT
public:
    AppContext();
    ~AppContext() override;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The context in force, if any.
    static AppContext* current();
    // The context in force; there must be one.
    static AppContext& instance();

    // Opens the store in the folder, closing the one open before (which writes its pending changes).
    bool openStore(const QString& folder);
    void closeStore();
    KeyValueStore* store() const { return m_store.get(); }

    LocalizationScope& localization() { return *m_localization; }
    CameraCatalog& catalog() { return m_catalog; }
    // What the open (or last) camera view shows.
    CameraViewSession& cameraView() { return m_cameraView; }
    // The DVR timeline's zoom, marker, width, speed and timer.
    TimelineSession& timeline() { return m_timeline; }
    // The timeline preview's frames, per camera and slot, kept across camera views.
    PreviewFrameCache& previewFrames() { return m_previewFrames; }
    // The live wall's cameras and layout, kept in the open store.
    WallSelection& wall() { return m_wall; }

    void setAssetsRoot(const QString& folder) { m_assetsRoot = folder; }
    QString assetsRoot() const { return m_assetsRoot; }

    // The application's version, kept once read.
    std::optional<QString>& version() { return m_version; }

    void setLinkLauncher(UrlLauncher* launcher) { m_linkLauncher = launcher; }
    UrlLauncher* linkLauncher() const { return m_linkLauncher; }

    // The root that rebuilds the user interface in a new locale, while it runs.
    void setLocaleRoot(LocaleRoot* root) { m_localeRoot = root; }
    LocaleRoot* localeRoot() const { return m_localeRoot; }

    // The deployment's key of the remembered password's cipher.
    void setCredentialKey(const QString& key) { m_credentialKey = key; }
    QString credentialKey() const { return m_credentialKey; }

    // The clip downloads still running, kept alive when the panel that started them closes.
    ClipDownloads& clipDownloads() { return m_clipDownloads; }

    // The reachability plug-in; without one, a network counts as present.
    void setReachability(NetworkReachability* reachability) { m_reachability = reachability; }
    NetworkReachability* reachability() const { return m_reachability; }

    // The direct child of the given type, made with the context as parent on first use: objects of
    // the widget layer (picture loaders) that live as long as the context.
    template <typename T, typename Make> T* ensureChild(Make make) {
        if (auto* existing = findChild<T*>(QString(), Qt::FindDirectChildrenOnly))
            return existing;
        return make(this);
    }

private:
    std::unique_ptr<KeyValueStore> m_store;
    std::unique_ptr<LocalizationScope> m_localization;
    CameraCatalog m_catalog;
    CameraViewSession m_cameraView;
    TimelineSession m_timeline;
    PreviewFrameCache m_previewFrames;
    WallSelection m_wall;
    QString m_assetsRoot;
    QString m_credentialKey;
    LocaleRoot* m_localeRoot = nullptr;
    std::optional<QString> m_version;
    QPointer<UrlLauncher> m_linkLauncher;
    QPointer<NetworkReachability> m_reachability;
    ClipDownloads m_clipDownloads;
};

} // namespace merova

#pragma once

#include "engine/export.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace merova {

inline constexpr const char* kUrlLauncherPlugin = "url_launcher";

class MEROVA_ENGINE_INTERFACES_EXPORT UrlLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Opens the URL in the user's browser; only http, https and mailto are opened.
    virtual bool launch(const QUrl& url) = 0;
    // Shows a local folder in the system's file manager; only an existing folder is opened.
    virtual bool openFolder(const QString& path) = 0;
};

} // namespace merova

/*
 * Declares the launcher that opens links and folders through the desktop; refused input returns
 * false without reaching it.
 */
#pragma once

#include "engine/url_launcher.h"

namespace merova {

class DesktopUrlLauncher final : public UrlLauncher {
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;
    bool launch(const QUrl& url) override;
    bool openFolder(const QString& path) override;
};

} // namespace merova

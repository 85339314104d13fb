#pragma once

#include "engine/url_launcher.h"

#include <QUrl>

namespace merova {

// Opens links in the user's browser through the URL-launching plug-in that the application context
// holds (set at start-up; tests set a fake).
class ExternalLinks final {
public:
    ExternalLinks() = delete;

    static void setLauncher(UrlLauncher* launcher);
    static UrlLauncher* launcher();

    // False when the link is not http, https or mailto, or when there is no launcher.
    static bool open(const QUrl& url);
};

} // namespace merova

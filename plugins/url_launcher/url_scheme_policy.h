#pragma once

#include "plugins/plugin_export.h"

#include <QUrl>

namespace merova {

// Links come from text the service provides, so only web pages (with a host) and mail addresses
// are handed to the desktop: file:, javascript: and custom schemes could run or open local things.
MEROVA_PLUGIN_EXPORT bool isLaunchableUrl(const QUrl& url);

} // namespace merova

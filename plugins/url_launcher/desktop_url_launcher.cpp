#include "plugins/url_launcher/desktop_url_launcher.h"

#include "plugins/url_launcher/url_scheme_policy.h"

#include <QDesktopServices>

namespace merova {

bool DesktopUrlLauncher::launch(const QUrl& url) {
    if (!isLaunchableUrl(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace merova

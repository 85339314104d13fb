/*
 * Passes links and folders to the desktop's own handlers. Links must meet the scheme policy first;
 * folders go a separate way, since that policy refuses the file URLs they need.
 */
#include "plugins/url_launcher/desktop_url_launcher.h"

#include "plugins/url_launcher/url_scheme_policy.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace merova {

bool DesktopUrlLauncher::launch(const QUrl& url) {
    if (!isLaunchableUrl(url))
        return false;
    return QDesktopServices::openUrl(url);
}

bool DesktopUrlLauncher::openFolder(const QString& path) {
    const QFileInfo folder(path);
    // isDir() is false for plain files and missing paths, so neither is opened this way.
    if (path.isEmpty() || !folder.isDir())
        return false;
    // A file URL has no working folder to refer to, so a relative path is made absolute first.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

} // namespace merova

#include "widgets/external_links.h"

#include "utilities/safe_html.h"

#include <QPointer>

namespace merova {

namespace {
QPointer<UrlLauncher>& currentLauncher() {
    static QPointer<UrlLauncher> launcher;
    return launcher;
}
} // namespace

void ExternalLinks::setLauncher(UrlLauncher* launcher) {
    currentLauncher() = launcher;
}

UrlLauncher* ExternalLinks::launcher() {
    return currentLauncher();
}

bool ExternalLinks::open(const QUrl& url) {
    auto* launcher = currentLauncher().data();
    if (!launcher || !url.isValid() || !SafeHtml::isOpenableLink(url.toString()))
        return false;
    return launcher->launch(url);
}

} // namespace merova

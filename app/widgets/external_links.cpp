/*
 * Passes a link to the application context's launcher only when the URL is valid and SafeHtml
 * finds it openable.
 */
#include "widgets/external_links.h"

#include "state/app_context.h"
#include "utilities/safe_html.h"

namespace merova {

void ExternalLinks::setLauncher(UrlLauncher* launcher) {
    AppContext::instance().setLinkLauncher(launcher);
}

UrlLauncher* ExternalLinks::launcher() {
    // The result may be null; open() then finds no launcher and returns false.
    const auto* context = AppContext::current();
    return context ? context->linkLauncher() : nullptr;
}

bool ExternalLinks::open(const QUrl& url) {
    auto* launcher = ExternalLinks::launcher();
    if (!launcher || !url.isValid() || !SafeHtml::isOpenableLink(url.toString()))
        return false;
    return launcher->launch(url);
}

} // namespace merova

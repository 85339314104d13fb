/*
 * Works as a list of allowed schemes: one not named here is refused, and a named one must also
 * carry a target.
 */
#include "plugins/url_launcher/url_scheme_policy.h"

namespace merova {

bool isLaunchableUrl(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    // In a mailto URL the address is the path, so there is no host to test.
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return false;
}

} // namespace merova

#pragma once

#include <QString>

namespace merova {

// Cleans HTML that comes from the service before it is shown: elements that carry code, embedded
// documents or style sheets go with their content, comments go, and of the rest only the elements
// and attributes of text formatting stay (others go, what they enclose stays); links and picture
// sources keep only schemes that fetch nothing and run nothing.
class SafeHtml final {
public:
    SafeHtml() = delete;

    static QString sanitize(const QString& html);

    // Whether a link target may be offered to the browser: http, https and mailto.
    static bool isOpenableLink(const QString& target);
    // Whether a picture source is embedded data (a data: URL of an image).
    static bool isEmbeddedImage(const QString& source);
};

} // namespace merova

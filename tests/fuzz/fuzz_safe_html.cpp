// The sanitiser of the service's HTML: what comes out holds only the elements and attributes of its
// list, links and pictures only with harmless targets, and nothing of code-carrying elements.
#include "fuzz_support.h"

#include "utilities/safe_html.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The sanitiser's list, written out again here so that a change to either shows.
const QSet<QString> kElements{
    "html",  "head",  "body",    "p",      "div",        "span", "br", "hr",  "h1",   "h2",    "h3",
    "h4",    "h5",    "h6",      "b",      "strong",     "i",    "em", "u",   "s",    "small", "big",
    "sub",   "sup",   "font",    "center", "code",       "pre",  "tt", "kbd", "samp", "var",   "cite",
    "dfn",   "nobr",  "address", "a",      "blockquote", "ul",   "ol", "li",  "dl",   "dt",    "dd",
    "table", "thead", "tbody",   "tfoot",  "tr",         "th",   "td", "img"};
const QSet<QString> kAttributes{"href",    "src",   "style",  "name",  "id",     "class",       "title",
                                "alt",     "width", "height", "align", "valign", "colspan",     "rowspan",
                                "bgcolor", "color", "face",   "size",  "border", "cellpadding", "cellspacing",
                                "dir",     "lang",  "start",  "type",  "value"};

// A kept tag as the sanitiser writes it: its name, then attributes as name or name="escaped value".
const QRegularExpression kTag(QStringLiteral("<(/?)([^\\s>/]+)((?: [^\\s=>]+(?:=\"[^\"<>]*\")?)*)>"));
const QRegularExpression kAttribute(QStringLiteral(" ([^\\s=>]+)(?:=\"([^\"]*)\")?"));

QString unescaped(QString value) {
    return value.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

void checkAttributes(const QString& element, const QString& text) {
    using merova::fuzz::require;
    auto it = kAttribute.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString name = match.captured(1);
        const QString value = unescaped(match.captured(2));
        require(kAttributes.contains(name));
        if (name == QLatin1String("href"))
            require(merova::SafeHtml::isOpenableLink(value) || value.trimmed().startsWith(QLatin1Char('#')));
        if (name == QLatin1String("src"))
            require(element == QLatin1String("img") && merova::SafeHtml::isEmbeddedImage(value));
        if (name == QLatin1String("style"))
            require(!value.contains(QLatin1String("url"), Qt::CaseInsensitive));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QString html = QString::fromUtf8(fuzz::bytesOf(data, size));
    const QString out = SafeHtml::sanitize(html);
    // Every '<' left starts a tag of the list, written in the sanitiser's own form.
    for (qsizetype at = out.indexOf(QLatin1Char('<')); at >= 0; at = out.indexOf(QLatin1Char('<'), at + 1)) {
        const auto tag = kTag.match(out, at, QRegularExpression::NormalMatch,
                                    QRegularExpression::AnchorAtOffsetMatchOption);
        fuzz::require(tag.hasMatch());
        const QString name = tag.captured(2);
        fuzz::require(kElements.contains(name));
        fuzz::require(tag.captured(1).isEmpty() || tag.captured(3).isEmpty());
        checkAttributes(name, tag.captured(3));
    }
    return 0;
}

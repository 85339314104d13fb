/*
 * Rebuilds HTML from lists of permitted elements and attributes instead of editing the input in
 * place. sanitize() walks the text once, copies what lies between tags and writes each kept tag
 * anew from its parsed name and attributes. keepAttribute() judges an attribute by its decoded
 * value, and the same decoding is used for the output, so what was checked is what is written. The
 * link and picture tests are public and rest on schemeOf(), which reads the scheme of a URL.
 */
#include "utilities/safe_html.h"

#include <QStringList>

#include <tuple>
#include <utility>

namespace merova {

namespace {

// Elements removed together with everything inside them.
const QStringList& droppedWithContent() {
    // Names are in lower case because sanitize() lowers a tag's name before it looks here. The
    // list is built once, at the first call.
    static const QStringList names{
        QStringLiteral("script"),   QStringLiteral("style"),  QStringLiteral("iframe"),
        QStringLiteral("object"),   QStringLiteral("embed"),  QStringLiteral("noscript"),
        QStringLiteral("template"), QStringLiteral("applet"), QStringLiteral("frameset"),
        QStringLiteral("svg"),      QStringLiteral("math"),   QStringLiteral("textarea"),
        QStringLiteral("title"),    QStringLiteral("xmp"),    QStringLiteral("plaintext"),
    };
    return names;
}

// The elements that stay, all of them text formatting the rich text view draws; any other tag goes
// on its own and what it encloses stays.
const QStringList& keptElements() {
    static const QStringList names{
        QStringLiteral("html"),   QStringLiteral("head"),       QStringLiteral("body"),
        QStringLiteral("p"),      QStringLiteral("div"),        QStringLiteral("span"),
        QStringLiteral("br"),     QStringLiteral("hr"),         QStringLiteral("h1"),
        QStringLiteral("h2"),     QStringLiteral("h3"),         QStringLiteral("h4"),
        QStringLiteral("h5"),     QStringLiteral("h6"),         QStringLiteral("b"),
        QStringLiteral("strong"), QStringLiteral("i"),          QStringLiteral("em"),
        QStringLiteral("u"),      QStringLiteral("s"),          QStringLiteral("small"),
        QStringLiteral("big"),    QStringLiteral("sub"),        QStringLiteral("sup"),
        QStringLiteral("font"),   QStringLiteral("center"),     QStringLiteral("code"),
        QStringLiteral("pre"),    QStringLiteral("tt"),         QStringLiteral("kbd"),
        QStringLiteral("samp"),   QStringLiteral("var"),        QStringLiteral("cite"),
        QStringLiteral("dfn"),    QStringLiteral("nobr"),       QStringLiteral("address"),
        QStringLiteral("a"),      QStringLiteral("blockquote"), QStringLiteral("ul"),
        QStringLiteral("ol"),     QStringLiteral("li"),         QStringLiteral("dl"),
        QStringLiteral("dt"),     QStringLiteral("dd"),         QStringLiteral("table"),
        QStringLiteral("thead"),  QStringLiteral("tbody"),      QStringLiteral("tfoot"),
        QStringLiteral("tr"),     QStringLiteral("th"),         QStringLiteral("td"),
        QStringLiteral("img"),
    };
    return names;
}

// The attributes that stay on a kept element; href, src and style only with a harmless value.
const QStringList& keptAttributes() {
    // Anything not listed is refused by keepAttribute(), so event handlers such as onclick go
    // without being named. parseAttributes() lowers the names before the lookup.
    static const QStringList names{
        QStringLiteral("href"),    QStringLiteral("src"),         QStringLiteral("style"),
        QStringLiteral("name"),    QStringLiteral("id"),          QStringLiteral("class"),
        QStringLiteral("title"),   QStringLiteral("alt"),         QStringLiteral("width"),
        QStringLiteral("height"),  QStringLiteral("align"),       QStringLiteral("valign"),
        QStringLiteral("colspan"), QStringLiteral("rowspan"),     QStringLiteral("bgcolor"),
        QStringLiteral("color"),   QStringLiteral("face"),        QStringLiteral("size"),
        QStringLiteral("border"),  QStringLiteral("cellpadding"), QStringLiteral("cellspacing"),
        QStringLiteral("dir"),     QStringLiteral("lang"),        QStringLiteral("start"),
        QStringLiteral("type"),    QStringLiteral("value"),
    };
    return names;
}

// The scheme of a URL as a browser would read it: control characters and blanks inside it do not
// hide it.
QString schemeOf(const QString& target) {
    // Collects the characters before the first colon. " Java Script:x" gives "javascript", while
    // "/a:b" and "page" give an empty string, which callers treat as having no scheme.
    QString compact;
    for (QChar c : target) {
        if (c == QLatin1Char(':'))
            return compact.toLower();
        // A slash, question mark or hash before any colon means a relative address; a colon after
        // it belongs to the path, query or fragment.
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return {};
        if (c.unicode() > 0x20 && !c.isSpace())
            compact += c;
    }
    return {};
}

// The colon counts, so a prefixed name such as o:p is read as one name and does not match p.
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':');
}

struct Attribute {
    QString name;
    QString value;
    // Tells a bare attribute from one with an empty value, so sanitize() can write the first
    // without an equals sign.
    bool hasValue = false;
};

// Reads the attributes of a tag's inner text (after its name, before '>').
QList<Attribute> parseAttributes(const QString& text) {
    QList<Attribute> attributes;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i].isSpace() || text[i] == QLatin1Char('/')))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') && text[i] != QLatin1Char('/'))
            ++i;
        // Nothing was read: either the text has ended or an equals sign stands where a name should
        // begin. Leaving here drops the rest of the tag and keeps the loop from standing still.
        if (i == nameStart)
            break;
        Attribute attribute{text.mid(nameStart, i - nameStart).toLower(), {}, false};
        // Looks ahead over blanks without moving i, so that "width = 5" becomes one attribute,
        // while in "a b" the second word is left to be read as an attribute of its own.
        qsizetype j = i;
        while (j < n && text[j].isSpace())
            ++j;
        if (j < n && text[j] == QLatin1Char('=')) {
            i = j + 1;
            while (i < n && text[i].isSpace())
                ++i;
            attribute.hasValue = true;
            if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
                const QChar quote = text[i];
                const qsizetype end = text.indexOf(quote, i + 1);
                // A quote that is never closed takes everything up to the end of the tag's text as
                // the value.
                const qsizetype stop = end < 0 ? n : end;
                attribute.value = text.mid(i + 1, stop - i - 1);
                i = end < 0 ? n : end + 1;
            } else {
                const qsizetype valueStart = i;
                // An unquoted value ends at a blank and not at a slash, so the slashes of a URL
                // stay in it.
                while (i < n && !text[i].isSpace())
                    ++i;
                attribute.value = text.mid(valueStart, i - valueStart);
            }
        }
        attributes.append(attribute);
    }
    return attributes;
}

// Character references in attribute values would otherwise hide a scheme ("jav&#x61;script:").
QString decodeEntities(const QString& value) {
    if (!value.contains(QLatin1Char('&')))
        return value;
    QString decoded;
    qsizetype i = 0;
    while (i < value.size()) {
        if (value[i] == QLatin1Char('&')) {
            const qsizetype end = value.indexOf(QLatin1Char(';'), i);
            // The semicolon must follow within 12 characters of the ampersand; otherwise the
            // ampersand is copied as plain text. For "&#58;" the distance is 4, the entity is
            // "#58" and the result is a colon.
            if (end > i && end - i <= 12) {
                const QString entity = value.mid(i + 1, end - i - 1);
                bool ok = false;
                uint code = 0;
                if (entity.startsWith(QLatin1String("#x"), Qt::CaseInsensitive))
                    code = entity.mid(2).toUInt(&ok, 16);
                else if (entity.startsWith(QLatin1Char('#')))
                    code = entity.mid(1).toUInt(&ok, 10);
                else if (entity == QLatin1String("colon"))
                    std::tie(code, ok) = std::pair(uint(':'), true);
                else if (entity == QLatin1String("amp"))
                    std::tie(code, ok) = std::pair(uint('&'), true);
                // Zero, numbers beyond the last Unicode code point and references not recognised
                // above fall through to the plain copy and stay as written.
                if (ok && code > 0 && code <= 0x10FFFF) {
                    decoded += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
                    i = end + 1;
                    continue;
                }
            }
        }
        decoded += value[i];
        ++i;
    }
    return decoded;
}

// Called with names already in lower case. The element matters for src alone, which is refused on
// anything but img.
bool keepAttribute(const QString& element, const Attribute& attribute) {
    const QString& name = attribute.name;
    if (!keptAttributes().contains(name))
        return false;
    const QString value = decodeEntities(attribute.value);
    // A link within the page, such as "#top", has no scheme and fails isOpenableLink(), so it is
    // let through by the second test.
    if (name == QLatin1String("href"))
        return SafeHtml::isOpenableLink(value) || value.trimmed().startsWith(QLatin1Char('#'));
    if (name == QLatin1String("src"))
        return element == QLatin1String("img") && SafeHtml::isEmbeddedImage(value);
    if (name == QLatin1String("style")) {
        // One forbidden word drops the whole style attribute, not just the declaration with it. A
        // backslash is refused too, because CSS escapes can spell such a word differently: "u\72l"
        // reads as "url".
        const QString lower = value.toLower();
        return !lower.contains(QLatin1String("url")) && !lower.contains(QLatin1String("expression")) &&
               !lower.contains(QLatin1String("@import")) && !lower.contains(QLatin1Char('\\'));
    }
    return true;
}

// Position after the '>' that ends the tag starting at 'start' (quotes respected); size when none.
qsizetype tagEnd(const QString& html, qsizetype start) {
    // A null character means that the scan is outside quotes. Inside them a '>' does not end the
    // tag, as in title="a>b", and the other kind of quote is ordinary text.
    QChar quote;
    for (qsizetype i = start; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
    }
    return html.size();
}

// Position after the closing tag of the element; size when it is never closed.
qsizetype closingTagEnd(const QString& html, qsizetype from, const QString& name) {
    const QString closing = QStringLiteral("</") + name;
    qsizetype at = from;
    while ((at = html.indexOf(closing, at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype after = at + closing.size();
        // The name has to end here: "</styles>" does not close style, so the search goes on behind
        // it.
        if (after >= html.size() || !isNameChar(html[after]))
            return tagEnd(html, after);
        at = after;
    }
    return html.size();
}

} // namespace

// A target without a scheme is refused. The text is taken as it stands, so character references
// must be decoded beforehand, as keepAttribute() does.
bool SafeHtml::isOpenableLink(const QString& target) {
    const QString scheme = schemeOf(target);
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("mailto");
}

bool SafeHtml::isEmbeddedImage(const QString& source) {
    // mid(5) steps over "data:". schemeOf() ignores blanks inside the scheme but this step does
    // not, so "da ta:image/png" is refused: what is left after five characters begins with the
    // colon.
    return schemeOf(source) == QLatin1String("data") &&
           source.trimmed().mid(5).startsWith(QLatin1String("image/"), Qt::CaseInsensitive) &&
           !source.contains(QLatin1String("image/svg"), Qt::CaseInsensitive);
}

QString SafeHtml::sanitize(const QString& html) {
    QString out;
    out.reserve(html.size());
    qsizetype i = 0;
    const qsizetype n = html.size();
    // Each branch moves i forward before it continues, which is what ends the loop; a new branch
    // has to do the same.
    while (i < n) {
        const QChar c = html[i];
        if (c != QLatin1Char('<')) {
            out += c;
            ++i;
            continue;
        }
        // Comments must be handled before the general "<!" case below. That one stops at the first
        // '>', so "<!-- a > b -->" would leave " b -->" in the text.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        const bool closing = i + 1 < n && html[i + 1] == QLatin1Char('/');
        const qsizetype nameStart = i + (closing ? 2 : 1);
        if (nameStart < n && (html[nameStart] == QLatin1Char('!') || html[nameStart] == QLatin1Char('?'))) {
            i = tagEnd(html, nameStart); // doctype, processing instruction, CDATA
            continue;
        }
        qsizetype nameEnd = nameStart;
        while (nameEnd < n && isNameChar(html[nameEnd]))
            ++nameEnd;
        // No name follows, so the sign is text: "a < b" becomes "a &lt; b".
        if (nameEnd == nameStart) {
            out += QStringLiteral("&lt;");
            ++i;
            continue;
        }
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const qsizetype end = tagEnd(html, nameEnd);
        if (droppedWithContent().contains(name)) {
            // A stray closing tag has no content to remove, so just the tag is skipped. An opening
            // tag that is never closed takes the rest of the text with it.
            i = closing ? end : closingTagEnd(html, end, name);
            continue;
        }
        // Moving past the tag before the lookup removes an unlisted tag alone; its content is read
        // by the next rounds.
        i = end;
        if (!keptElements().contains(name))
            continue;
        if (closing) {
            out += QStringLiteral("</") + name + QLatin1Char('>');
            continue;
        }
        // A tag cut off by the end of the text has no '>' to exclude from its attributes; the
        // output gets one all the same.
        const qsizetype innerEnd = html[end - 1] == QLatin1Char('>') ? end - 1 : end;
        out += QLatin1Char('<') + name;
        for (const Attribute& attribute : parseAttributes(html.mid(nameEnd, innerEnd - nameEnd))) {
            if (!keepAttribute(name, attribute))
                continue;
            out += QLatin1Char(' ') + attribute.name;
            // The value is written in double quotes whatever the input used, and escaping turns a
            // double quote inside it into a reference, so it cannot end the attribute early.
            // "a&amp;b" is decoded to "a&b" and written as "a&amp;b" again.
            if (attribute.hasValue)
                out += QStringLiteral("=\"") + decodeEntities(attribute.value).toHtmlEscaped() +
                       QLatin1Char('"');
        }
        out += QLatin1Char('>');
    }
    return out;
}

} // namespace merova

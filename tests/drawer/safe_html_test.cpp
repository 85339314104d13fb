/*
 * Checks that HTML from outside is reduced to text formatting before it is shown, and that showing
 * it neither contacts a server nor reads a local file. The same input takes two paths:
 * SafeHtml::sanitize gives the cleaned markup to search, and render() puts the raw input through a
 * SafeTextBrowser and returns the visible text. A canned server records any request that slips
 * through. Clicked links go to a launcher registered globally in ExternalLinks, which the link
 * test replaces with a recorder and has to clear again.
 */
#include "engine/url_launcher.h"
#include "utilities/safe_html.h"
#include "widgets/external_links.h"
#include "widgets/safe_text_browser.h"

#include "support/http_server.h"
#include "support/png_bytes.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace merova {
namespace {

// Notes each URL instead of opening it, so a test can count launches without starting a program.
// It reports success, as a launcher that found a program would.
class RecordingLauncher final : public UrlLauncher {
public:
    bool launch(const QUrl& url) override {
        launched.append(url);
        return true;
    }
    bool openFolder(const QString&) override { return false; }
    QList<QUrl> launched;
};

// An empty list means there is nothing to look for on that side: a remote image, for instance, has
// no visible text, only an address that must vanish from the markup.
struct HostileCase {
    const char* name;
    QString html;              // %1 is the test server's origin
    QStringList mustNotShow;   // in the shown text
    QStringList mustNotRemain; // in the cleaned HTML (lower case)
};

// Sends the markup through the browser's own cleaning and brings it fully onto the screen, so that
// loading triggered by layout or painting happens before the function returns.
QString render(SafeTextBrowser& browser, const QString& html) {
    browser.resize(600, 400);
    browser.setUntrustedHtml(html);
    browser.show();
    // Painting is what asks for pictures and style sheet resources.
    browser.grab();
    // Forces a layout of the whole document; the event pass after it delivers work that was queued
    // meanwhile.
    browser.document()->adjustSize();
    QCoreApplication::processEvents();
    return browser.toPlainText();
}

TEST(SafeHtml, HostileInputsFetchNothingAndShowNoCode) {
    test::CannedHttpServer server;
    ASSERT_TRUE(server.isRunning());
    const QString origin = server.origin();
    // Several cases disguise the same thing. In the hidden link, &#x61; is a character reference
    // for "a", and the tab inside the second address is dropped when a URL is parsed, so comparing
    // the raw text with "javascript:" would miss both.
    const std::vector<HostileCase> cases{
        {"script", "<p>Intro</p><script>alert('x')</script><p>After</p>", {"alert"}, {"<script"}},
        {"script with odd case and attributes",
         "<ScRiPt type=\"text/javascript\" src=\"%1/s.js\">document.write(1)</sCrIpT >ok",
         {"document.write"},
         {"<script", "s.js"}},
        {"unclosed script", "<p>ok</p><script>steal(cookies)", {"steal"}, {"<script"}},
        {"remote img", "<p>x</p><img src=\"%1/pixel.png\" width=10 height=10>", {}, {"pixel.png"}},
        {"img with spaced quotes", "<img src = '%1/a.png'><img SRC=%1/b.png>", {}, {"a.png", "b.png"}},
        {"iframe",
         "<iframe src=\"%1/frame.html\">inner text</iframe>ok",
         {"inner text"},
         {"<iframe", "frame.html"}},
        {"javascript link", "<a href=\"javascript:alert(1)\">click</a>", {"alert"}, {"javascript:"}},
        {"hidden javascript link",
         "<a href=\"jav&#x61;script:alert(1)\">a</a><a href=\" java\tscript:alert(2)\">b</a>",
         {"alert"},
         {"script:"}},
        {"style element with url",
         "<style>p { background: url(%1/bg.png) }</style><p>text</p>",
         {"background"},
         {"bg.png"}},
        {"style attribute with url",
         "<p style=\"background-image: url('%1/bg2.png')\">text</p>",
         {},
         {"bg2.png"}},
        {"body background", "<body background=\"%1/body.png\"><p>t</p></body>", {}, {"body.png"}},
        {"event handler",
         "<p onclick=\"alert(1)\" onmouseover='evil()'>t</p>",
         {"alert"},
         {"onclick", "evil"}},
        {"link element", "<link rel=stylesheet href=\"%1/x.css\"><p>t</p>", {}, {"x.css"}},
        {"comment", "<!-- <script>alert(1)</script> --><p>t</p>", {"alert"}, {"<script"}},
        {"object and embed",
         "<object data=\"%1/o.swf\">fallback</object><embed src=\"%1/e.swf\">",
         {"fallback"},
         {"o.swf", "e.swf"}},
        {"svg", "<svg><image href=\"%1/svg.png\"/><script>alert(1)</script></svg>ok", {"alert"}, {"svg.png"}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // arg() expects a placeholder and prints a warning without one, so it is called only where
        // %1 occurs. One call fills every occurrence, as in the case with two images.
        const QString html = c.html.contains(QLatin1String("%1")) ? c.html.arg(origin) : c.html;
        // Lower case on both sides, so that a surviving <ScRiPt is found by "<script".
        const QString cleaned = SafeHtml::sanitize(html).toLower();
        for (const QString& fragment : c.mustNotRemain)
            EXPECT_FALSE(cleaned.contains(fragment.toLower())) << cleaned.toStdString();
        SafeTextBrowser browser;
        // The browser gets the raw input, not the cleaned string, so this also proves that it does
        // the cleaning itself.
        const QString shown = render(browser, html);
        for (const QString& fragment : c.mustNotShow)
            EXPECT_FALSE(shown.contains(fragment)) << shown.toStdString();
    }
    // Rendering is synchronous: a fetch would have been made by now.
    EXPECT_TRUE(server.requests().empty());
}

// The counterpart to the hostile cases: cleaning that simply removed everything would pass those,
// but not this.
TEST(SafeHtml, OrdinaryMarkupAndTextSurvive) {
    const QString html = QStringLiteral(
        "<h1>Başlık</h1><p class=\"x\">1 &lt; 2 &amp; <b>bold</b> <i>it</i></p>"
        "<ul><li>one</li></ul><table><tr><td>cell</td></tr></table>"
        "<a href=\"https://example.com/terms?a=1&amp;b=2\">terms</a> <a href=\"#top\">top</a>");
    SafeTextBrowser browser;
    const QString shown = render(browser, html);
    // The view decodes character references, so "1 &lt; 2 &amp;" in the source is expected as "1 <
    // 2 &" on the screen.
    for (const char* text : {"Başlık", "1 < 2 & bold it", "one", "cell", "terms", "top"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << " in " << shown.toStdString();
    const QString cleaned = SafeHtml::sanitize(html);
    // In the cleaned markup the ampersand of the address must still be written as &amp;, since
    // this string is parsed as HTML again.
    EXPECT_TRUE(cleaned.contains(QStringLiteral("href=\"https://example.com/terms?a=1&amp;b=2\"")))
        << cleaned.toStdString();
    EXPECT_TRUE(cleaned.contains(QStringLiteral("<b>bold</b>")));
}

TEST(SafeHtml, OnlyTextFormattingElementsAndAttributesStay) {
    // Elements and attributes nobody listed go, whatever they are; what the elements enclose stays.
    const struct {
        const char* name;
        QString html;
        // Written in lower case, because only the cleaned text is lowered before the search; that
        // is how "onload" would find a surviving ONLOAD.
        QStringList gone;
        // Must appear as one unbroken piece with its case unchanged. "movingbc" shows that the
        // three unknown elements vanish without leaving anything between their contents.
        QString kept;
    } cases[] = {
        {"unknown elements",
         QStringLiteral("<marquee loop=9>moving</marquee><blink>b</blink><x-card>c</x-card>"),
         {"marquee", "blink", "x-card"},
         QStringLiteral("movingbc")},
        {"interactive elements",
         QStringLiteral("<details open><summary>s</summary>d</details><dialog open>g</dialog>"),
         {"details", "summary", "dialog"},
         QStringLiteral("sdg")},
        {"unknown attributes",
         QStringLiteral("<p ping=\"https://t.example/\" data-track=1 contenteditable tabindex=0>t</p>"),
         {"ping", "data-track", "contenteditable", "tabindex"},
         QStringLiteral("<p>t</p>")},
        {"namespaced and event attributes",
         QStringLiteral("<b xlink:href=\"#a\" ONLOAD=x() formaction=y>t</b>"),
         {"xlink", "onload", "formaction"},
         QStringLiteral("<b>t</b>")},
    };
    for (const auto& c : cases) {
        const QString cleaned = SafeHtml::sanitize(c.html);
        for (const QString& fragment : c.gone)
            EXPECT_FALSE(cleaned.toLower().contains(fragment)) << c.name << ": " << cleaned.toStdString();
        EXPECT_TRUE(cleaned.contains(c.kept)) << c.name << ": " << cleaned.toStdString();
    }
}

TEST(SafeTextBrowser, ShowsEmbeddedPicturesButReadsNoLocalFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = folder.filePath(QStringLiteral("local.png"));
    // The file really exists and holds a valid picture, so a failed load further down cannot be
    // blamed on a missing file.
    ASSERT_TRUE(image.save(file));
    const QByteArray png = test::pngBytes(Qt::red, image.size());
    const QUrl dataUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    const QUrl fileUrl = QUrl::fromLocalFile(file);

    SafeTextBrowser browser;
    render(browser, QStringLiteral("<img src=\"%1\">").arg(dataUrl.toString()));
    // Asking the document for the picture by its URL shows whether it was loaded. The image
    // element and its data address therefore have to survive the cleaning.
    EXPECT_FALSE(browser.document()->resource(QTextDocument::ImageResource, dataUrl).isNull());

    // Even markup that reaches the document unchanged cannot make it read a file.
    browser.setHtml(QStringLiteral("<img src=\"%1\"><img src=\"local.png\">").arg(fileUrl.toString()));
    // Painting makes the document ask for its pictures, so both addresses have been tried before
    // the checks.
    browser.grab();
    EXPECT_FALSE(browser.document()->resource(QTextDocument::ImageResource, fileUrl).isValid());
    // The same path without a scheme is a different URL to Qt, so it is asked for separately.
    EXPECT_FALSE(browser.document()->resource(QTextDocument::ImageResource, QUrl(file)).isValid());
}

TEST(SafeTextBrowser, LinksGoToTheLauncherOnlyWhenTheBrowserMayOpenThem) {
    RecordingLauncher launcher;
    // The launcher is registered for the whole process, not for this browser.
    ExternalLinks::setLauncher(&launcher);
    SafeTextBrowser browser;
    render(browser, QStringLiteral("<a href=\"https://example.com/kvkk\">k</a>"));
    struct Case {
        QString url;
        bool launched;
    };
    for (const Case& c : {Case{"https://example.com/kvkk", true}, Case{"http://example.com/a", true},
                          Case{"mailto:kvkk@example.com", true}, Case{"javascript:alert(1)", false},
                          Case{"file:///etc/passwd", false}, Case{"#section", false}}) {
        // Emptied for each case, so the size afterwards is 0 or 1 for that link alone.
        launcher.launched.clear();
        // The signal is sent directly, which tests the handler without having to find the link's
        // position for a click.
        emit browser.anchorClicked(QUrl(c.url));
        EXPECT_EQ(launcher.launched.size(), c.launched ? 1 : 0) << c.url.toStdString();
        // The browser itself never follows a link.
        EXPECT_TRUE(browser.source().isEmpty());
    }
    // The recorder is a local object, so its pointer must be withdrawn before the test ends. With
    // no launcher set, open() has to report false even for an address it would otherwise pass on.
    ExternalLinks::setLauncher(nullptr);
    EXPECT_FALSE(ExternalLinks::open(QUrl("https://example.com")));
}

} // namespace
} // namespace merova

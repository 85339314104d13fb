/*
 * Passes HTML through SafeHtml::sanitize() and shows the result in a document of its own that
 * answers resource requests itself. Only embedded pictures get an answer; other requests end in an
 * empty value. Clicked links come to onAnchorClicked(), which scrolls within the text or hands the
 * URL to ExternalLinks.
 */
#include "widgets/safe_text_browser.h"

#include "utilities/safe_html.h"
#include "widgets/external_links.h"

#include <QImage>
#include <QTextDocument>

namespace merova {

namespace {

// The picture of a "data:image/...;base64," URL; a null image for anything else.
QImage embeddedImage(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    if (!SafeHtml::isEmbeddedImage(text))
        return {};
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const QString header = text.left(comma);
    // Percent encoding is undone before base64, so a padding sign written as %3D is "=" again when
    // it is decoded.
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1());
    const QByteArray bytes = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                                 ? QByteArray::fromBase64(payload)
                                 : payload;
    return QImage::fromData(bytes);
}

// A document that fetches nothing: the default one falls back to reading local files.
class ClosedDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::ImageResource) {
            const QImage image = embeddedImage(name);
            if (!image.isNull())
                return image;
        }
        // The base class is not called, since its fallback is what reads files.
        return {};
    }
};

} // namespace

SafeTextBrowser::SafeTextBrowser(QWidget* parent) : QTextBrowser(parent) {
    setDocument(new ClosedDocument(this));
    // A click then only emits anchorClicked and the browser does not navigate.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QTextBrowser::anchorClicked, this, &SafeTextBrowser::onAnchorClicked);
}

void SafeTextBrowser::setUntrustedHtml(const QString& html) {
    setHtml(SafeHtml::sanitize(html));
}

QVariant SafeTextBrowser::loadResource(int, const QUrl&) {
    return {};
}

void SafeTextBrowser::onAnchorClicked(const QUrl& url) {
    // A link such as "#top" has neither scheme nor path and points into this text.
    if (url.scheme().isEmpty() && url.hasFragment() && url.path().isEmpty()) {
        scrollToAnchor(url.fragment());
        return;
    }
    ExternalLinks::open(url);
}

} // namespace merova

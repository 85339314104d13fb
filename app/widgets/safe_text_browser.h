#pragma once

#include <QTextBrowser>

namespace merova {

// Shows HTML from outside the application: the text is cleaned first, no resource is fetched
// (only pictures embedded as data: URLs are shown) and a clicked link goes to the user's browser.
class SafeTextBrowser final : public QTextBrowser {
    Q_OBJECT
public:
    explicit SafeTextBrowser(QWidget* parent = nullptr);

    void setUntrustedHtml(const QString& html);

    // Nothing is loaded on the browser's behalf; the document answers embedded pictures itself.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void onAnchorClicked(const QUrl& url);
};

} // namespace merova

/*
 * Shows a text in a modal card with a title and a close button, and keeps the text box in
 * proportion to the window. The constructor sizes the box before the first show, and resizeEvent()
 * sizes it again from the overlay. A language change renews the title and the button through
 * retranslate(), while the text itself is set once and stays as given.
 */
#include "screens/kvkk_dialog.h"

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "widgets/safe_text_browser.h"
#include "widgets/theme/styles.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace merova {

KvkkDialog::KvkkDialog(const QString& html, QWidget* parent)
    : ModalOverlay(parent, 2), m_title(new QLabel(card())), m_text(new SafeTextBrowser(card())),
      m_close(new QPushButton(card())) {
    setObjectName(QStringLiteral("kvkkDialog"));
    setStyleSheet(theme::kvkkDialogStyle());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("kvkkText"));
    m_text->setUntrustedHtml(html);
    m_close->setObjectName(QStringLiteral("kvkkClose"));
    // Return presses the default button, which closes the dialog as accepted.
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    const QWidget* window = parent ? parent->window() : nullptr;
    // Without a parent the box is sized for 1280 x 720, which gives 1088 x 396, and resizeEvent()
    // then leaves it at that.
    fitTextTo(window ? window->size() : QSize(1280, 720));

    auto* layout = new QVBoxLayout(card());
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addWidget(m_close, 0, Qt::AlignRight);
    setTabOrder(m_text, m_close);

    connect(&LocalizationScope::instance(), &LocalizationScope::localeChanged, this,
            &KvkkDialog::retranslate);
    retranslate();
}

void KvkkDialog::fitTextTo(const QSize& area) {
    m_text->setFixedSize(qRound(area.width() * 0.85), qRound(area.height() * 0.55));
}

void KvkkDialog::resizeEvent(QResizeEvent* event) {
    // The overlay covers the window, so its size is the window's: the text box follows it, and the
    // card around it is placed again.
    if (parentWidget())
        fitTextTo(size());
    ModalOverlay::resizeEvent(event);
}

void KvkkDialog::retranslate() {
    const Languages& texts = Languages::of(this);
    m_title->setText(texts.personalDataProtection());
    setWindowTitle(texts.personalDataProtection());
    setAccessibleName(texts.personalDataProtection());
    m_close->setText(texts.close());
}

} // namespace merova

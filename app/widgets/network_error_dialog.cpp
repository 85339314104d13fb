/*
 * Fills a persistent card with an image, two wrapped texts and a retry button, stacked in one
 * column. A click runs the stored callback and leaves the dialog open, so the owner decides when
 * to call finish().
 */
#include "widgets/network_error_dialog.h"

#include "languages/languages.h"
#include "utilities/app_assets.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace merova {

namespace {

constexpr int kImageWidth = 200;

// Word wrap lets a long translation grow downwards instead of widening the card.
QLabel* centredLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

NetworkErrorDialog::NetworkErrorDialog(std::function<void()> onRetry, QWidget* context)
    : PersistentDialog(context, 10), m_onRetry(std::move(onRetry)) {
    const Languages& texts = Languages::of(this);
    setAccessibleName(texts.connectionError());
    QWidget* content = card();

    auto* image = new QLabel(content);
    image->setFixedWidth(kImageWidth);
    image->setAlignment(Qt::AlignCenter);
    const QPixmap picture = AppAssets::picture(QStringLiteral("no-internet-connection.png"),
                                               QSize(kImageWidth, 0), image->devicePixelRatioF());
    // When the picture cannot be had, the label stays empty at its fixed width and the texts and
    // button still work.
    if (!picture.isNull())
        image->setPixmap(picture);

    m_retryButton = new QPushButton(texts.checkTheAccess(), content);
    m_retryButton->setDefault(true);
    connect(m_retryButton, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a dialog made without a callback ignores
        // the click.
        if (m_onRetry)
            m_onRetry();
    });

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    // No general spacing, so that the gaps of 32, 16 and 16 below are exact.
    column->setSpacing(0);
    // Ties the card's size to the layout's hint, which the overlay reads when it places the card.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(image, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(centredLabel(texts.connectionError(), 16, QFont::Bold, content));
    column->addSpacing(16);
    column->addWidget(centredLabel(texts.checkInternetConnection(), 14, QFont::Medium, content));
    column->addSpacing(16);
    column->addWidget(m_retryButton, 0, Qt::AlignHCenter);
}

} // namespace merova

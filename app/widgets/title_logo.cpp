/*
 * Makes the logo label, asking for the picture at the label's own pixel ratio and setting it only
 * if there is one.
 */
#include "widgets/title_logo.h"

#include "utilities/app_assets.h"
#include "widgets/theme/theme.h"

#include <QLabel>

namespace merova {

QLabel* makeTitleLogo(QWidget* parent) {
    auto* logo = new QLabel(parent);
    const QPixmap picture = AppAssets::picture(QStringLiteral("merova_logo.png"),
                                               QSize(0, theme::kTitleLogoHeight), logo->devicePixelRatioF());
    if (!picture.isNull())
        logo->setPixmap(picture);
    return logo;
}

} // namespace merova

#include "widgets/video_badges.h"

#include "utilities/app_assets.h"
#include "widgets/theme/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>

namespace merova {

namespace {

// The asset's picture in one colour, as a square label of the given side (drawn at twice the pixels).
QLabel* tintedBadgeLabel(const QString& asset, const QColor& colour, int side, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    QPixmap picture = AppAssets::picture(asset);
    if (picture.isNull())
        return label;
    QPixmap badge = picture.scaled(side * 2, side * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&badge);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(badge.rect(), colour);
    painter.end();
    badge.setDevicePixelRatio(2.0);
    label->setPixmap(badge);
    return label;
}

} // namespace

QLabel* liveBadgeLabel(int side, QWidget* parent) {
    return tintedBadgeLabel(QStringLiteral("live.png"), theme::colour::liveBadge, side, parent);
}

QLabel* recordingBadgeLabel(int side, QWidget* parent) {
    return tintedBadgeLabel(QStringLiteral("rec.png"), theme::colour::recordingBadge, side, parent);
}

void addDarkShadow(QWidget* widget) {
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setColor(theme::colour::textShadow);
    shadow->setBlurRadius(6);
    shadow->setOffset(1, 1);
    widget->setGraphicsEffect(shadow);
}

} // namespace merova

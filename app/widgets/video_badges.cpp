/*
 * Draws what lies over a video: tinted badges, and text labels with a shadow. The badge row is
 * built once with both badges, and showMarks() then only switches them on and off.
 * placeOverVideo() both fills and sizes a label, so it has to run again whenever the text or the
 * room for it changes.
 */
#include "widgets/video_badges.h"

#include "utilities/app_assets.h"
#include "widgets/kept_drop_shadow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace merova {

namespace {

// The asset's picture in one colour, as a square label of the given side (drawn at twice the pixels).
QLabel* tintedBadgeLabel(const QString& asset, const QColor& colour, int side, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFixedSize(side, side);
    label->setAlignment(Qt::AlignCenter);
    QPixmap picture = AppAssets::picture(asset);
    // Without its picture the badge stays an empty square of the fixed size, so the row keeps its
    // layout.
    if (picture.isNull())
        return label;
    // A side of 20 gives at most 40 pixels, shown as 20 once the ratio of 2 is set below. The
    // shape is kept, so a 2:1 picture becomes 40 x 20.
    QPixmap badge = picture.scaled(side * 2, side * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&badge);
    // SourceIn keeps the picture's transparency and replaces its colours, so only the shape of the
    // asset matters.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(badge.rect(), colour);
    // The painter has to let go of the pixmap before the pixmap is changed and copied into the
    // label.
    painter.end();
    badge.setDevicePixelRatio(2.0);
    label->setPixmap(badge);
    return label;
}

} // namespace

VideoBadgeRow::VideoBadgeRow(const theme::BadgeRowMetrics& metrics, QWidget* parent)
    : QWidget(parent),
      m_liveBadge(tintedBadgeLabel(QStringLiteral("live.png"), theme::colour::liveBadge, metrics.side, this)),
      m_recordingBadge(
          tintedBadgeLabel(QStringLiteral("rec.png"), theme::colour::recordingBadge, metrics.side, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_liveBadge->setObjectName(QStringLiteral("liveBadge"));
    m_recordingBadge->setObjectName(QStringLiteral("recordingBadge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(metrics.spacing);
    row->addWidget(m_liveBadge);
    row->addWidget(m_recordingBadge);
}

void VideoBadgeRow::showMarks(bool live, bool recording) {
    m_liveBadge->setVisible(live);
    m_recordingBadge->setVisible(recording);
    // The layout gives a hidden badge no room, so the row shrinks here. Callers that align the row
    // by its width must place it again afterwards.
    adjustSize();
}

void addDarkShadow(QLabel* label) {
    label->setGraphicsEffect(new KeptDropShadow(label, {theme::colour::textShadow, 6, QPointF(1, 1)}));
}

void placeOverVideo(QLabel& label, const QString& text, QPoint topLeft, int maxWidth) {
    label.setText(label.fontMetrics().elidedText(text, Qt::ElideRight, maxWidth));
    const QSize size = label.sizeHint();
    // The hint can exceed the elided text by the label's own margins, so it is capped too: with a
    // maxWidth of 100, a hint of 60 stays 60 and one of 108 becomes 100.
    label.setGeometry(QRect(topLeft, QSize(std::min(maxWidth, size.width()), size.height())));
}

} // namespace merova

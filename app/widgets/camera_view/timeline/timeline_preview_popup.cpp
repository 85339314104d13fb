/*
 * Turns the state of a preview into a small card placed over the strip. render copies the time and
 * picture into members, and only then asks contentSize for the card's size, because that size is
 * computed from them. paintEvent later draws from the same members and never looks at the preview
 * itself, so a change shows only after another render.
 */
#include "widgets/camera_view/timeline/timeline_preview_popup.h"

#include "languages/languages.h"
#include "widgets/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace merova {

TimelinePreviewPopup::TimelinePreviewPopup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timelinePreview"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont small = font();
    small.setFamily(theme::text::kRoboto);
    small.setPixelSize(theme::text::kSmall);
    setFont(small);
    hide();
}

// With a picture there are three paddings in height: above it, between it and the time, and below.
// A picture of 160 x 90 and a text of 48 x 14 give 168 x 116.
QSize TimelinePreviewPopup::contentSize() const {
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_time);
    const int textHeight = metrics.height();
    if (!m_frameRoom)
        return {textWidth + 4 * kPadding, textHeight + 2 * kPadding};
    const QSize picture = m_frame.isNull() ? TimelinePreview::kFrameBox : m_frame.size();
    return {std::max(picture.width(), textWidth) + 2 * kPadding,
            picture.height() + textHeight + 3 * kPadding};
}

QRect TimelinePreviewPopup::frameRect() const {
    const QSize picture = m_frame.isNull() ? TimelinePreview::kFrameBox : m_frame.size();
    return {(width() - picture.width()) / 2, kPadding, picture.width(), picture.height()};
}

void TimelinePreviewPopup::render(const TimelinePreview& preview, const QWidget* stripViewport) {
    if (!preview.isVisible() || !stripViewport || !parentWidget()) {
        hide();
        return;
    }
    const Languages& texts = Languages::of(this);
    using Look = TimelinePreview::Look;
    m_time = preview.moment().toString(QStringLiteral("HH:mm:ss"));
    // Any look but Frame clears the picture, so an earlier moment's frame is not drawn under a new
    // time.
    m_frame = preview.look() == Look::Frame ? preview.frame() : QImage();
    m_frameRoom = preview.look() == Look::Frame || preview.look() == Look::Pending;
    setAccessibleName(texts.timelinePreview());
    setAccessibleDescription(m_time);

    const QSize size = contentSize();
    const QPoint anchor = stripViewport->mapTo(parentWidget(), QPoint(preview.x(), 0));
    // Never negative, since std::clamp needs its upper bound at or above the lower. In a parent
    // 400 wide, a card of 168 has room 232: an anchor at 30 gives left 0, one at 390 gives 232.
    const int room = std::max(0, parentWidget()->width() - size.width());
    const int left = std::clamp(anchor.x() - size.width() / 2, 0, room);
    setGeometry(left, std::max(0, anchor.y() - kLift - size.height()), size.width(), size.height());
    raise();
    show();
    update();
}

void TimelinePreviewPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the one-pixel outline on whole pixels.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::radius::kStandard,
                        theme::radius::kStandard);
    painter.fillPath(card, theme::colour::messageCard);
    painter.setPen(theme::colour::frame);
    painter.drawPath(card);
    QRect textRect = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    if (m_frameRoom) {
        const QRect picture = frameRect();
        if (m_frame.isNull())
            painter.fillRect(picture, theme::colour::raised);
        else
            painter.drawImage(picture.topLeft(), m_frame);
        // QRect::bottom() is the last row inside the picture, hence the + 1: a picture 90 high
        // from row 4 ends at row 93, and the text starts at 98.
        textRect.setTop(picture.bottom() + 1 + kPadding);
    }
    painter.setPen(theme::colour::white);
    painter.drawText(textRect, Qt::AlignCenter, m_time);
}

} // namespace merova

/*
 * Stacks a camera's video, badges, name and status note in one tile. render() takes over the state
 * to show and setSurface() the video widget; both end in placeLayers(), as does a resize, so
 * positions are worked out in one place. Double clicks come either to the tile itself or through
 * the filter on the surface, and both ways emit the same signal.
 */
#include "widgets/wall_tile.h"

#include "widgets/accessibility/accessible_role.h"

#include "languages/languages.h"
#include "widgets/plain_label.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/video_badges.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace merova {

namespace {

constexpr int kEdgeWidth = 1;
constexpr int kInset = 8;

} // namespace

WallTile::WallTile(QWidget* parent)
    : QFrame(parent), m_badges(new VideoBadgeRow(theme::kWallTileBadges, this)), m_name(plainLabel(this)),
      m_note(new QLabel(this)) {
    setObjectName(QStringLiteral("wallTile"));
    setAccessibleRole(*this, QAccessible::ListItem);
    // Keeps contentsRect(), and so the surface, clear of the edge that paintEvent() draws.
    setContentsMargins(kEdgeWidth, kEdgeWidth, kEdgeWidth, kEdgeWidth);

    m_name->setObjectName(QStringLiteral("wallTileName"));
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name->setStyleSheet(theme::overVideoLabelStyle(theme::text::kBody));
    addDarkShadow(m_name);

    m_note->setObjectName(QStringLiteral("wallTileNote"));
    m_note->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setStyleSheet(theme::wallTileNoteStyle());
}

// The tile takes ownership as the Qt parent, so the pointer is released first. The surface must
// not be null.
void WallTile::setSurface(std::unique_ptr<QWidget> surface) {
    m_surface = surface.release();
    m_surface->setParent(this);
    m_surface->installEventFilter(this);
    // setParent() hides a widget, so it has to be shown again.
    m_surface->show();
    placeLayers();
}

void WallTile::render(const WallTileView& view) {
    const Languages& texts = Languages::of(this);
    // The label holds only the shortened name. The full one is kept so that a tile made wider can
    // show more of it again.
    m_fullName = view.name;
    // This settles the width of the badge row, which placeLayers() needs at the end.
    m_badges->showMarks(view.marks.live, view.marks.recording);
    switch (view.picture) {
    case WallTileView::Picture::Connecting:
        m_note->setText(texts.wallConnecting());
        break;
    case WallTileView::Picture::Failed:
        m_note->setText(texts.wallTileFailed());
        break;
    case WallTileView::Picture::Playing:
        break;
    }
    // While playing, the note keeps its old text but is hidden, and the status below leaves it
    // out.
    m_note->setVisible(view.picture != WallTileView::Picture::Playing);
    // The camera's name, then what the tile shows: live, recording, or the note.
    QStringList status;
    if (view.picture != WallTileView::Picture::Playing)
        status << m_note->text();
    if (view.marks.live)
        status << texts.accessibleTileLive();
    if (view.marks.recording)
        status << texts.accessibleTileRecording();
    setAccessibleName(view.name);
    // A failed camera that is recording gives the failure note, a comma and the recording text;
    // one that plays without marks gives an empty description.
    setAccessibleDescription(status.join(QStringLiteral(", ")));
    placeLayers();
}

void WallTile::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    placeLayers();
}

void WallTile::placeLayers() {
    const QRect inner = contentsRect();
    if (m_surface) {
        m_surface->setGeometry(inner);
        m_surface->lower();
    }
    // Worked from the right: in a tile 320 wide the inner area spans 1 to 318, so badges 44 wide
    // start at 318 + 1 - 8 - 44 = 267. The name may then run from 9 to 259, which is 250 wide. In
    // a tile too narrow for both, that width stops at 0.
    m_badges->move(inner.right() + 1 - kInset - m_badges->width(), inner.top() + kInset);
    const int nameRight = m_badges->x() - kInset;
    const int nameWidth = std::max(0, nameRight - (inner.left() + kInset));
    placeOverVideo(*m_name, m_fullName, QPoint(inner.left() + kInset, inner.top() + kInset), nameWidth);
    m_note->adjustSize();
    m_note->move(inner.center() - m_note->rect().center());
    // Raised in this order, the note ends on top where the layers meet.
    for (QWidget* layer :
         {static_cast<QWidget*>(m_badges), static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_note)})
        layer->raise();
}

void WallTile::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
        return;
    }
    QFrame::mouseDoubleClickEvent(event);
}

bool WallTile::eventFilter(QObject* watched, QEvent* event) {
    // The surface takes the clicks over its area.
    if (watched == m_surface && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true stops the event here. If it went on and the surface ignored it, it would
        // reach the tile as well and the signal would go out twice.
        emit doubleClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void WallTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black fills the tile while there is no surface. The half pixel below sets the edge on the
    // outermost pixels, which the contents margins leave free.
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(theme::colour::videoEdge, kEdgeWidth));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace merova

/*
 * Draws a scrolling grid of camera tiles on a single viewport and turns mouse, key and screen
 * reader input into signals. setCameras and showOnly store the full list and the filter;
 * takeShownTiles derives m_tiles from both, and indexes elsewhere refer to m_tiles. Tile positions
 * are not stored: layoutMath computes them in content coordinates, and the scroll bar's value
 * shifts them into the viewport. A new list, filter, size or scroll position ends in a repaint and
 * in requestThumbnails, and the loader's pixmapReady then repaints the tiles in view that use the
 * picture.
 */
#include "widgets/camera_grid.h"

#include "languages/languages.h"
#include "utilities/app_assets.h"
#include "widgets/drag_scrolling.h"
#include "widgets/theme/styles.h"
#include "widgets/theme/theme.h"
#include "widgets/thumbnail_loader.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcHome, "merova.home", QtWarningMsg)

// The room between a tile's edge and its name and marks.
constexpr int kTilePadding = 6;

// The asset's picture in one colour, `size` logical pixels square on the screen of `ratio`.
QPixmap tinted(const QString& asset, const QColor& colour, int size, qreal ratio) {
    QPixmap result = AppAssets::picture(asset, QSize(size, size), ratio);
    // A painter cannot work on a null pixmap, so a picture that did not load gives an empty mark.
    if (result.isNull())
        return {};
    QPainter painter(&result);
    // SourceIn keeps the picture's transparency and replaces its colour, so the shape stays and
    // its soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter counts in logical pixels: 48 device pixels at ratio 2 are filled as 24.
    painter.fillRect(QRectF(QPointF(0, 0), result.deviceIndependentSize()), colour);
    return result;
}

// The play button: a dark circle with a white arrow.
void paintPlayButton(QPainter& painter, const QRectF& button) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::colour::noteVeil);
    painter.drawEllipse(button);
    // Around the centre the arrow reaches 10.8 to the left, 16.2 to the right and 14.4 up and
    // down, well inside the circle's radius of 30.
    const double arrow = 36.0;
    const QPointF c = button.center();
    QPainterPath triangle;
    triangle.moveTo(c.x() - arrow * 0.3, c.y() - arrow * 0.4);
    triangle.lineTo(c.x() + arrow * 0.45, c.y());
    triangle.lineTo(c.x() - arrow * 0.3, c.y() + arrow * 0.4);
    triangle.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(triangle);
}

} // namespace

CameraGrid::CameraGrid(ThumbnailLoader* loader, QWidget* parent)
    : QAbstractScrollArea(parent), m_loader(loader),
      m_liveMark(
          tinted(QStringLiteral("live.png"), theme::colour::gridLiveMark, kMarkSize, devicePixelRatioF())),
      m_recordingMark(tinted(QStringLiteral("rec.png"), theme::colour::gridRecordingMark, kMarkSize,
                             devicePixelRatioF())) {
    setObjectName(QStringLiteral("cameraGrid"));
    installPaintedItemsAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent covers the exposed area itself, so a background fill is not needed.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    verticalScrollBar()->setStyleSheet(theme::verticalScrollBarStyle());
    DragScroller::install(this);
    if (m_loader) {
        // There is no early exit from the loop, because several tiles can share one picture
        // address. Tiles out of view need no repaint; they are drawn when scrolled in.
        connect(m_loader, &ThumbnailLoader::pixmapReady, this, [this](const QUrl& url) {
            const auto [first, last] = visibleRange();
            for (int i = first; i < last; ++i) {
                if (m_tiles[i].thumbnail == url)
                    viewport()->update(viewportTileRect(i).toAlignedRect());
            }
        });
    }
}

// Replaces the full list but keeps the filter and, as far as possible, the current position.
// Missing fields become empty values, and a tile without an id is still shown but cannot be
// played.
void CameraGrid::setCameras(const QVector<StreamListResponseModel::Model>& cameras) {
    m_allTiles.clear();
    m_allTiles.reserve(cameras.size());
    for (const auto& camera : cameras) {
        m_allTiles.append({camera.id.value_or(QString()), camera.displayName.value_or(QString()),
                           QUrl(camera.thumbnailUrl.value_or(QString())),
                           TileMarks::forStatus(camera.status)});
    }
    // Kept for the comparison at the end; it must be taken before takeShownTiles replaces m_tiles.
    const QVector<Tile> shown = m_tiles;
    takeShownTiles();
    // The position is kept, not the camera: with 3 tiles left, current 5 becomes 2, and -1 becomes
    // 0 once there are tiles. setCurrent looks up the id in m_tiles, so the new tiles must already
    // be in place.
    setCurrent(m_tiles.isEmpty() ? -1 : std::clamp(m_current, 0, static_cast<int>(m_tiles.size()) - 1));
    relayout();
    // The same list again (a refresh) is no news.
    if (shown != m_tiles)
        announceItemsReset(this);
}

// No value shows the full list, while an empty vector shows no tile at all. The current tile and
// the scroll position start over, since old indexes mean other cameras under a new filter.
void CameraGrid::showOnly(std::optional<QVector<int>> cameraIndexes) {
    m_shownIndexes = std::move(cameraIndexes);
    takeShownTiles();
    setCurrent(m_tiles.isEmpty() ? -1 : 0);
    verticalScrollBar()->setValue(0);
    relayout();
    announceItemsReset(this);
}

// Rebuilds m_tiles only. Callers must follow with setCurrent and relayout, or m_current and the
// scroll range still belong to the old tiles.
void CameraGrid::takeShownTiles() {
    if (!m_shownIndexes) {
        m_tiles = m_allTiles;
        return;
    }
    // Copies share their strings with the full list, so this stays cheap for a long list.
    m_tiles.clear();
    m_tiles.reserve(m_shownIndexes->size());
    for (const int index : *m_shownIndexes) {
        if (index >= 0 && index < m_allTiles.size())
            m_tiles.append(m_allTiles[index]);
    }
}

// Built anew on each call, so it cannot lag behind the viewport's width or the number of tiles.
GridLayoutMath CameraGrid::layoutMath() const {
    return GridLayoutMath(viewport()->width(), static_cast<int>(m_tiles.size()));
}

void CameraGrid::relayout() {
    const GridLayoutMath math = layoutMath();
    auto* bar = verticalScrollBar();
    // Rounded up so that the last part of a pixel can be reached: content 1000.2 high in a
    // viewport of 600 gives a range of 0 to 401. Content that fits gives 0, which hides the bar.
    bar->setRange(0, std::max(0, static_cast<int>(std::ceil(math.contentHeight())) - viewport()->height()));
    bar->setPageStep(viewport()->height());
    viewport()->update();
    requestThumbnails();
}

std::pair<int, int> CameraGrid::visibleRange() const {
    const double top = verticalScrollBar()->value();
    return layoutMath().indexRange(top, top + viewport()->height());
}

std::pair<int, int> CameraGrid::prefetchRange() const {
    const double top = verticalScrollBar()->value();
    // With the bar at 600 and a viewport 400 high this covers 600 to 1400.
    return layoutMath().indexRange(top, top + 2.0 * viewport()->height());
}

void CameraGrid::requestThumbnails() {
    // A hidden grid asks for nothing; showEvent makes up for it through relayout.
    if (!m_loader || !isVisible())
        return;
    // Visible tiles first, then the next screen.
    const auto [first, last] = prefetchRange();
    QList<QUrl> wanted;
    wanted.reserve(last - first);
    for (int i = first; i < last; ++i) {
        if (!m_tiles[i].thumbnail.isEmpty())
            wanted.append(m_tiles[i].thumbnail);
    }
    m_loader->setWanted(wanted);
}

// From content to viewport coordinates: a tile at 500 with the bar at 300 is drawn at 200.
QRectF CameraGrid::viewportTileRect(int index) const {
    return layoutMath().tileRect(index).translated(0, -verticalScrollBar()->value());
}

QRect CameraGrid::playButtonRect(int index) const {
    const QRectF tile = viewportTileRect(index);
    // A little below the middle.
    const QPointF centre(tile.center().x(), tile.center().y() + tile.height() * 0.08);
    // Painting and hit testing both use this rectangle, so the area that reacts is the one drawn.
    // For a tile 200 high starting at 0 the centre is at 116 and the button spans 86 to 146.
    return QRectF(centre.x() - kPlayButtonDiameter / 2.0, centre.y() - kPlayButtonDiameter / 2.0,
                  kPlayButtonDiameter, kPlayButtonDiameter)
        .toRect();
}

// Finds the tile under the point, then measures the distance to its button's centre, so the
// corners of the button's square do not count: an offset of 25 by 25 is about 35 away, beyond the
// radius of 30.
int CameraGrid::playButtonAt(const QPoint& point) const {
    const int index = layoutMath().indexAt(point.x(), point.y() + verticalScrollBar()->value());
    if (index < 0)
        return -1;
    // Converted to QRectF first because QRect::center works in whole pixels and would be off for
    // an even width.
    const QPointF centre = QRectF(playButtonRect(index)).center();
    const QPointF offset = QPointF(point) - centre;
    return std::hypot(offset.x(), offset.y()) <= kPlayButtonDiameter / 2.0 ? index : -1;
}

void CameraGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // This black is what shows between the tiles.
    painter.fillRect(event->rect(), Qt::black);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto [first, last] = visibleRange();
    for (int i = first; i < last; ++i) {
        const QRectF rect = viewportTileRect(i);
        if (rect.intersects(event->rect()))
            paintTile(painter, i, rect);
    }
}

void CameraGrid::paintTile(QPainter& painter, int index, const QRectF& rect) {
    const Tile& tile = m_tiles[index];
    painter.save();
    // The thumbnail may be larger than the tile, so the clip keeps it off the neighbours. The
    // restore at the end removes the clip, font and pens before the next tile.
    painter.setClipRect(rect);
    painter.fillRect(rect, Qt::white);
    paintThumbnail(painter, tile, rect);
    paintName(painter, tile, rect);
    paintPlayButton(painter, playButtonRect(index));
    paintMarks(painter, tile, rect);
    if (index == m_current && hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 4));
        // A pen 4 wide reaches 2 to each side of its path; moved in by 2, the whole frame stays
        // inside the clip.
        painter.drawRect(rect.adjusted(2, 2, -2, -2));
    }
    painter.restore();
}

void CameraGrid::paintThumbnail(QPainter& painter, const Tile& tile, const QRectF& rect) const {
    if (!m_loader)
        return;
    // Until the loader has the picture, the tile keeps the white fill from paintTile.
    if (const auto picture = m_loader->pixmap(tile.thumbnail)) {
        // Cover the tile, cutting what overflows.
        const QSizeF size = QSizeF(picture->size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
        // Centred, so the overflow is cut equally on both sides: a 400 by 300 picture on a 320 by
        // 180 tile is scaled to 320 by 240 and loses 30 at the top and at the bottom.
        const QRectF target(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2,
                            size.width(), size.height());
        painter.drawPixmap(target, *picture, QRectF(picture->rect()));
    }
}

void CameraGrid::paintName(QPainter& painter, const Tile& tile, const QRectF& rect) const {
    // The name on a dark label at the top left.
    QFont nameFont = font();
    nameFont.setPixelSize(theme::text::kBody);
    painter.setFont(nameFont);
    const QFontMetrics metrics(nameFont);
    // Four paddings: one on each side outside the label and one on each side inside it. A tile 320
    // wide leaves 296 for the text.
    const int maxTextWidth = std::max(0, static_cast<int>(rect.width()) - 4 * kTilePadding);
    const QString name = metrics.elidedText(tile.name, Qt::ElideRight, maxTextWidth);
    if (name.isEmpty())
        return;
    const QRectF label(rect.left() + kTilePadding, rect.top() + kTilePadding,
                       metrics.horizontalAdvance(name) + 2 * kTilePadding, metrics.height() + kTilePadding);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::colour::tileNameVeil);
    painter.drawRoundedRect(label, theme::radius::kStandard, theme::radius::kStandard);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, name);
}

void CameraGrid::paintMarks(QPainter& painter, const Tile& tile, const QRectF& rect) const {
    // The marks in one row at the bottom left.
    double x = rect.left() + kTilePadding;
    const double y = rect.bottom() - kTilePadding - kMarkSize;
    if (tile.marks.live) {
        painter.drawPixmap(QPointF(x, y), m_liveMark);
        // Only a live mark takes up room: the recording mark starts 40 from the tile's left edge
        // beside it, and 6 from the edge when alone.
        x += kMarkSize + 10;
    }
    if (tile.marks.recording)
        painter.drawPixmap(QPointF(x, y), m_recordingMark);
}

void CameraGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void CameraGrid::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Pictures are kept at the size of the largest tile on this screen, not at the service's size.
    if (m_loader)
        m_loader->setDecodeBound((QSizeF(GridLayoutMath::kMaxTileWidth,
                                         GridLayoutMath::kMaxTileWidth / GridLayoutMath::kAspectRatio) *
                                  devicePixelRatioF())
                                     .toSize());
    // Comes after the decode bound is set, so the requests it sends already fall under that bound.
    relayout();
}

// The distances are not needed, because each tile's place is worked out from the scroll bar's
// value when painting.
void CameraGrid::scrollContentsBy(int, int) {
    viewport()->update();
    requestThumbnails();
}

void CameraGrid::setCurrentIndex(int index) {
    if (m_tiles.isEmpty())
        return;
    // Out of range indexes stop at the ends: Left on tile 0 asks for -1 and stays at 0.
    setCurrent(std::clamp(index, 0, static_cast<int>(m_tiles.size()) - 1));
    ensureVisible(m_current);
    viewport()->update();
}

// The index and the camera are tracked apart. A new list can put another camera at the same index,
// which emits the signal without an index change, and the same camera at a new index is announced
// without the signal. It neither checks the index nor scrolls.
void CameraGrid::setCurrent(int index) {
    if (index != m_current)
        announceCurrentItem(this, index);
    m_current = index;
    const QString id = currentCameraId();
    if (id != m_reportedCurrentId) {
        // Stored before the signal, so a slot that comes back into setCurrent with the same camera
        // does not emit again.
        m_reportedCurrentId = id;
        emit currentCameraChanged(id);
    }
}

QString CameraGrid::currentCameraId() const {
    return m_current >= 0 && m_current < m_tiles.size() ? m_tiles[m_current].id : QString();
}

void CameraGrid::ensureVisible(int index) {
    const QRectF rect = layoutMath().tileRect(index);
    auto* bar = verticalScrollBar();
    if (rect.top() < bar->value())
        bar->setValue(static_cast<int>(std::floor(rect.top())));
    else if (rect.bottom() > bar->value() + viewport()->height())
        bar->setValue(static_cast<int>(std::ceil(rect.bottom())) - viewport()->height());
}

void CameraGrid::keyPressEvent(QKeyEvent* event) {
    if (m_tiles.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int columns = layoutMath().columns();
    // Whole rows that fit, but at least one, so that the page keys still move in a very low
    // window.
    const int rowsPerPage = std::max(
        1, static_cast<int>(viewport()->height() / (layoutMath().tileHeight() + GridLayoutMath::kSpacing)));
    const int current = std::max(0, m_current);
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrentIndex(current - 1);
        break;
    case Qt::Key_Right:
        setCurrentIndex(current + 1);
        break;
    case Qt::Key_Up:
        // Stays put in the first row; the clamp in setCurrentIndex would otherwise jump sideways
        // to tile 0.
        if (current - columns >= 0)
            setCurrentIndex(current - columns);
        break;
    case Qt::Key_Down:
        // Stays put when no tile lies straight below: with 3 columns and 8 tiles, Down on tile 5
        // would need tile 8.
        if (current + columns < m_tiles.size())
            setCurrentIndex(current + columns);
        break;
    case Qt::Key_PageUp:
        // Keeps the column even at the top: with 3 columns and 2 rows a page, tile 4 goes to tile
        // 1, not to tile 0.
        setCurrentIndex(std::max(current % columns, current - rowsPerPage * columns));
        break;
    case Qt::Key_PageDown:
        // May leave the column at the end: with 10 tiles, 3 columns and 2 rows a page, tile 7 goes
        // to tile 9.
        setCurrentIndex(std::min(static_cast<int>(m_tiles.size()) - 1, current + rowsPerPage * columns));
        break;
    case Qt::Key_Home:
        setCurrentIndex(0);
        break;
    case Qt::Key_End:
        setCurrentIndex(static_cast<int>(m_tiles.size()) - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CameraGrid::mousePressEvent(QMouseEvent* event) {
    // Remembers whose button went down; the release counts only on the same button, so sliding off
    // cancels the press.
    m_pressed = event->button() == Qt::LeftButton ? playButtonAt(event->position().toPoint()) : -1;
    event->accept();
}

void CameraGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int index = event->button() == Qt::LeftButton ? playButtonAt(event->position().toPoint()) : -1;
    if (index >= 0 && index == m_pressed) {
        // setCurrent rather than setCurrentIndex, so that a click does not scroll a partly visible
        // tile.
        setCurrent(index);
        press(index);
    }
    m_pressed = -1;
    event->accept();
}

void CameraGrid::contextMenuEvent(QContextMenuEvent* event) {
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    // The menu key acts on the current tile wherever the pointer is, and its menu opens at the
    // tile's centre.
    const int index =
        byKey ? m_current
              : layoutMath().indexAt(event->pos().x(), event->pos().y() + verticalScrollBar()->value());
    if (index < 0 || index >= m_tiles.size() || m_tiles[index].id.isEmpty()) {
        event->ignore();
        return;
    }
    const QPoint at =
        byKey ? viewport()->mapToGlobal(viewportTileRect(index).center().toPoint()) : event->globalPos();
    emit tileMenuRequested(m_tiles[index].id, at);
    event->accept();
}

PaintedItem CameraGrid::paintedItem(int index) const {
    const Languages& texts = Languages::of(this);
    const Tile& tile = m_tiles[index];
    QStringList status;
    if (tile.marks.live)
        status << texts.accessibleTileLive();
    if (tile.marks.recording)
        status << texts.accessibleTileRecording();
    if (status.isEmpty())
        status << texts.accessibleTileOffline();
    PaintedItem item;
    item.name = tile.name;
    item.description = status.join(QStringLiteral(", "));
    item.state.selectable = true;
    item.state.selected = index == m_current;
    // Cut to the visible part and moved from viewport to grid coordinates; a tile scrolled out of
    // view gets an empty rectangle.
    const QRect rect = viewportTileRect(index).toAlignedRect().intersected(viewport()->rect());
    item.rect = rect.isEmpty() ? QRect() : rect.translated(viewport()->pos());
    // doPaintedItemAction recognises actions by these same texts, so both must change together.
    item.actions = {texts.accessibleOpenCamera(), texts.addToWall()};
    return item;
}

void CameraGrid::doPaintedItemAction(int index, const QString& action) {
    const Languages& texts = Languages::of(this);
    if (action == texts.accessibleOpenCamera())
        press(index);
    else if (action == texts.addToWall() && !m_tiles[index].id.isEmpty())
        emit addToWallRequested(m_tiles[index].id);
}

// Both the mouse and the screen reader's open action end here, which is why the index and the id
// are checked here.
void CameraGrid::press(int index) {
    if (index < 0 || index >= m_tiles.size())
        return;
    // A copy, so the id stays valid even if a slot replaces the tiles during the signal.
    const QString id = m_tiles[index].id;
    if (id.isEmpty())
        return;
    qCDebug(lcHome).noquote() << "camera pressed:" << id;
    emit playRequested(id);
}

void CameraGrid::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_current < 0 && !m_tiles.isEmpty())
        setCurrent(std::clamp(visibleRange().first, 0, static_cast<int>(m_tiles.size()) - 1));
    // The frame of the current tile is drawn only with focus, so gaining or losing it needs a
    // repaint.
    viewport()->update();
}

void CameraGrid::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace merova

/*
 * Turns the drawing calls of a QPainter into a list of primitives that a test can read back.
 * QPainter reports state changes through updateState, which keeps the latest pen, brush, font and
 * transform; each draw call then stores its shape, mapped by that transform, with a copy of the
 * pen and brush. The device owns the engine and answers QPainter's questions about size and
 * resolution.
 */
#include "recording_paint_device.h"

#include <QTextItem>

namespace merova::test {

RecordingPaintEngine::RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

void RecordingPaintEngine::updateState(const QPaintEngineState& state) {
    // Just the flagged parts are read; the others keep the value of an earlier update.
    const QPaintEngine::DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyFont)
        m_font = state.font();
    if (flags & DirtyTransform)
        m_transform = state.transform();
}

RecordedPrimitive RecordingPaintEngine::withPaint(RecordedPrimitive::Kind kind) const {
    RecordedPrimitive primitive;
    primitive.kind = kind;
    primitive.pen = m_pen;
    primitive.brush = m_brush;
    return primitive;
}

void RecordingPaintEngine::drawLines(const QLineF* lines, int lineCount) {
    for (int i = 0; i < lineCount; ++i) {
        RecordedPrimitive primitive = withPaint(RecordedPrimitive::Kind::Line);
        primitive.line = m_transform.map(lines[i]);
        m_primitives.append(primitive);
    }
}

void RecordingPaintEngine::drawLines(const QLine* lines, int lineCount) {
    for (int i = 0; i < lineCount; ++i) {
        // Widened to floating point and passed to the other overload, so mapping and recording
        // happen in one place.
        const QLineF line(lines[i]);
        drawLines(&line, 1);
    }
}

void RecordingPaintEngine::drawRects(const QRectF* rects, int rectCount) {
    for (int i = 0; i < rectCount; ++i) {
        RecordedPrimitive primitive = withPaint(RecordedPrimitive::Kind::Rect);
        // mapRect gives the bounding rectangle, which is exact for moves and scalings but larger
        // than the shape under a rotation.
        primitive.rect = m_transform.mapRect(rects[i]);
        m_primitives.append(primitive);
    }
}

void RecordingPaintEngine::drawRects(const QRect* rects, int rectCount) {
    for (int i = 0; i < rectCount; ++i) {
        const QRectF rect(rects[i]);
        drawRects(&rect, 1);
    }
}

void RecordingPaintEngine::drawTextItem(const QPointF& origin, const QTextItem& item) {
    RecordedPrimitive primitive = withPaint(RecordedPrimitive::Kind::Text);
    primitive.baselineOrigin = m_transform.map(origin);
    primitive.text = item.text();
    primitive.textWidth = item.width();
    // Width and ascent stay in the item's own units; the transform is applied to the origin alone.
    primitive.textAscent = item.ascent();
    primitive.font = item.font();
    m_primitives.append(primitive);
}

void RecordingPaintEngine::drawPath(const QPainterPath& path) {
    RecordedPrimitive primitive = withPaint(RecordedPrimitive::Kind::Path);
    primitive.path = m_transform.map(path);
    m_primitives.append(primitive);
}

RecordingPaintDevice::RecordingPaintDevice(QSize size)
    : m_size(size), m_engine(std::make_unique<RecordingPaintEngine>()) {}

RecordingPaintDevice::~RecordingPaintDevice() = default;

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
    constexpr int kDotsPerInch = 96;
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // An inch is 25.4 mm, kept in integers as 254 / 10: 1440 pixels give 1440 * 254 / 960 =
        // 381 mm.
        return m_size.width() * 254 / (kDotsPerInch * 10);
    case PdmHeightMM:
        return m_size.height() * 254 / (kDotsPerInch * 10);
    case PdmNumColors:
        return 1 << 24;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDotsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // Qt reads this metric as the ratio times a fixed scale, so the bare scale means a ratio
        // of 1.
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace merova::test

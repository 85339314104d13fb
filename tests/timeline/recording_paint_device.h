#pragma once

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QVector>

#include <memory>

namespace merova::test {

// One drawing call that reached the paint engine, in device coordinates, with the pen and brush that
// were set when it was made.
struct RecordedPrimitive {
    enum class Kind { Line, Rect, Text, Path };

    Kind kind = Kind::Line;
    QLineF line;       // Line
    QRectF rect;       // Rect
    QPainterPath path; // Path
    // Text: the start of its baseline, its laid-out advance and ascent, and its font.
    QPointF baselineOrigin;
    QString text;
    qreal textWidth = 0;
    qreal textAscent = 0;
    QFont font;

    QPen pen;
    QBrush brush;
};

// A paint engine that draws nothing and records each line, rectangle, text item and path it is
// asked to draw. It claims every feature, so QPainter hands the calls over as they were made.
class RecordingPaintEngine final : public QPaintEngine {
public:
    RecordingPaintEngine();

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override;
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF* lines, int lineCount) override;
    void drawLines(const QLine* lines, int lineCount) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawRects(const QRect* rects, int rectCount) override;
    void drawTextItem(const QPointF& origin, const QTextItem& item) override;
    void drawPath(const QPainterPath& path) override;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

    const QVector<RecordedPrimitive>& primitives() const { return m_primitives; }

private:
    RecordedPrimitive withPaint(RecordedPrimitive::Kind kind) const;

    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    QVector<RecordedPrimitive> m_primitives;
};

// A paint device of a given size at 96 dots per inch whose painting is recorded, not rasterised.
class RecordingPaintDevice final : public QPaintDevice {
public:
    explicit RecordingPaintDevice(QSize size);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override { return m_engine.get(); }
    const QVector<RecordedPrimitive>& primitives() const { return m_engine->primitives(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<RecordingPaintEngine> m_engine;
};

} // namespace merova::test

#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>

class QLabel;

namespace merova {

// A drop shadow under a label's text that is worked out once per look of the label (text, size,
// font, style, pixel ratio) and then only drawn. Qt's own drop shadow renders its widget and blurs
// it again on every paint, and a label over video is painted with every frame.
class KeptDropShadow final : public QGraphicsEffect {
    Q_OBJECT
public:
    struct Look {
        QColor colour;
        qreal blurRadius = 0;
        QPointF offset;
    };

    KeptDropShadow(QLabel* label, const Look& look);

    QRectF boundingRectFor(const QRectF& rect) const override;
    // How many times the shadowed picture was made; for tests.
    int picturesMade() const { return m_picturesMade; }

protected:
    void draw(QPainter* painter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makePicture();

    QPointer<QLabel> m_label;
    const Look m_look;
    bool m_stale = true;
    QString m_text;
    QPixmap m_picture;
    QPointF m_pictureOrigin;
    int m_picturesMade = 0;
};

} // namespace merova

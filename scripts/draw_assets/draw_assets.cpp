// Draws the client's image assets with QPainter: brand logos, tile badges, the no-connection
// picture, the two language flags, the Windows icon and the Linux desktop icons (hicolor theme).
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QColor kBrandBlue(0x4a, 0x82, 0xff);
const QColor kBrandDeep(0x1f, 0x4f, 0xd1);
const QColor kBadgeRed(0xe5, 0x39, 0x35);

// A transparent picture of the given logical size with `scale` pixels to a logical one: the drawings
// below are in logical units, so the same drawing gives the picture for a screen at 200 % (@2x).
QImage canvas(int width, int height, double scale) {
    QImage image(qRound(width * scale), qRound(height * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

void antialias(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

// If Roboto is not installed, the style hint steers Qt to another sans-serif font, so the
// lettering can differ between machines. The size is in pixels, which keeps it independent of the
// image's resolution setting.
QFont boldFont(int pixelSize) {
    QFont font(QStringLiteral("Roboto"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Black);
    font.setPixelSize(pixelSize);
    return font;
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. As y grows
// downwards, angles run clockwise: starting at -90 puts the first tip at the top and the next
// inner corner at -54, while 180 points the first tip left.
QPainterPath star(QPointF centre, double outerRadius, double innerRadius, double firstAngleDegrees) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outerRadius : innerRadius;
        const double angle = qDegreesToRadians(firstAngleDegrees + i * 36.0);
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// The brand mark: a blue disc holding a camera lens (white ring, dark pupil, a glint).
void drawMark(QPainter& painter, QRectF box) {
    const QPointF c = box.center();
    // Every part scales with this radius, which comes from the width alone, so the box should be
    // square. A 64-pixel box gives r = 32, a white disc of radius 19.84 and a pupil of 14.08.
    const double r = box.width() / 2.0;
    QLinearGradient disc(box.topLeft(), box.bottomRight());
    disc.setColorAt(0.0, kBrandBlue.lighter(115));
    disc.setColorAt(1.0, kBrandDeep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(c, r, r);

    // Painted from back to front: the pupil covers the middle of this disc and leaves a white ring
    // 0.18 r wide.
    painter.setBrush(Qt::white);
    painter.drawEllipse(c, r * 0.62, r * 0.62);
    // The last argument moves the gradient's focus up and to the left, so the pupil is lightest on
    // the side where the glint sits.
    QRadialGradient pupil(c, r * 0.44, c - QPointF(r * 0.12, r * 0.12));
    pupil.setColorAt(0.0, QColor(0x2c, 0x3e, 0x66));
    pupil.setColorAt(1.0, QColor(0x0b, 0x14, 0x2b));
    painter.setBrush(pupil);
    painter.drawEllipse(c, r * 0.44, r * 0.44);
    painter.setBrush(QColor(0x4a, 0x82, 0xff, 200));
    painter.drawEllipse(c, r * 0.2, r * 0.2);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawEllipse(c + QPointF(-r * 0.17, -r * 0.17), r * 0.09, r * 0.09);
}

QImage squareMark(int size, double margin, double scale = 1) {
    QImage image = canvas(size, size, scale);
    QPainter painter(&image);
    antialias(painter);
    drawMark(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return image;
}

// Wide brand logo: the mark and the white word "merova" (shown on black and on the blue bar).
QImage brandLogo(double scale) {
    QImage image = canvas(300, 80, scale);
    QPainter painter(&image);
    antialias(painter);
    drawMark(painter, QRectF(6, 8, 64, 64));
    QFont font = boldFont(50);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(84, 0, 216, 80), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("merova"));
    return image;
}

// Tile badges are shown tinted with one colour, so only their shape (alpha) matters: the lettering
// is cut out of the badge rather than drawn in another colour.
QImage liveBadge(double scale) {
    QImage image = canvas(96, 96, scale);
    QPainter painter(&image);
    antialias(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeRed);
    painter.drawRoundedRect(QRectF(2, 26, 92, 44), 10, 10);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QFont font = boldFont(32);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(2, 26, 92, 44), Qt::AlignCenter, QStringLiteral("LIVE"));
    return image;
}

QImage recBadge(double scale) {
    QImage image = canvas(96, 96, scale);
    QPainter painter(&image);
    antialias(painter);
    painter.setPen(QPen(kBadgeRed, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(48, 48), 42, 42);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeRed);
    painter.drawEllipse(QPointF(48, 48), 27, 27);
    return image;
}

// A Wi-Fi fan with a red "no" sign, over a soft disc; transparent around it (white dialog).
QImage noConnectionPicture(double scale) {
    QImage image = canvas(400, 300, scale);
    QPainter painter(&image);
    antialias(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xe8, 0xef, 0xff));
    painter.drawEllipse(QPointF(200, 158), 132, 132);

    const QPointF base(200, 222);
    const QColor fan(0x9a, 0xa8, 0xc4);
    for (int ring = 0; ring < 3; ++ring) {
        const double radius = 62 + ring * 42;
        QPen pen(ring == 0 ? QColor(0x6f, 0x80, 0xa6) : fan, 20, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawArc(QRectF(base.x() - radius, base.y() - radius, 2 * radius, 2 * radius), 45 * 16,
                        90 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6f, 0x80, 0xa6));
    painter.drawEllipse(base, 17, 17);

    const QPointF sign(286, 214);
    painter.setBrush(Qt::white);
    painter.drawEllipse(sign, 46, 46);
    painter.setBrush(kBadgeRed);
    painter.drawEllipse(sign, 39, 39);
    painter.setPen(QPen(Qt::white, 11, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(sign + QPointF(-16, -16), sign + QPointF(16, 16));
    painter.drawLine(sign + QPointF(16, -16), sign + QPointF(-16, 16));
    return image;
}

// Flag of Turkey by its legal proportions (G = height, length 1.5 G).
QImage turkishFlag(int height, double scale) {
    const double g = height;
    QImage image = canvas(qRound(1.5 * g), height, scale);
    QPainter painter(&image);
    antialias(painter);
    painter.fillRect(QRectF(0, 0, qRound(1.5 * g), height), QColor(0xe3, 0x0a, 0x17));

    const QPointF outerCentre(0.5 * g, 0.5 * g);
    const double outerRadius = 0.25 * g;
    const QPointF innerCentre(outerCentre.x() + g / 16.0, 0.5 * g);
    const double innerRadius = 0.2 * g;
    QPainterPath outer;
    outer.addEllipse(outerCentre, outerRadius, outerRadius);
    QPainterPath inner;
    inner.addEllipse(innerCentre, innerRadius, innerRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(outer.subtracted(inner));

    const double starRadius = g / 8.0;
    const QPointF starCentre(innerCentre.x() - innerRadius + g / 3.0 + starRadius, 0.5 * g);
    painter.drawPath(star(starCentre, starRadius, starRadius * 0.382, 180.0));
    return image;
}

// Flag of the United States: 13 stripes, the canton over 7 of them with a simplified star grid.
QImage unitedStatesFlag(int stripeHeight, int width, double scale) {
    const int height = 13 * stripeHeight;
    QImage image = canvas(width, height, scale);
    QPainter painter(&image);
    antialias(painter);
    for (int stripe = 0; stripe < 13; ++stripe) {
        painter.fillRect(QRect(0, stripe * stripeHeight, width, stripeHeight),
                         stripe % 2 == 0 ? QColor(0xb2, 0x22, 0x34) : Qt::white);
    }
    const double cantonHeight = 7.0 * stripeHeight;
    const double cantonWidth = cantonHeight * 1.4;
    painter.fillRect(QRectF(0, 0, cantonWidth, cantonHeight), QColor(0x3c, 0x3b, 0x6e));

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const int rows = 5;
    const double dx = cantonWidth / 12.0;
    const double dy = cantonHeight / (rows + 1.0);
    const double radius = std::min(dx, dy) * 0.62;
    for (int row = 0; row < rows; ++row) {
        const bool longRow = row % 2 == 0;
        const int count = longRow ? 6 : 5;
        for (int i = 0; i < count; ++i) {
            const double x = dx * (longRow ? 1 + 2 * i : 2 + 2 * i);
            painter.drawPath(star(QPointF(x, dy * (row + 1)), radius, radius * 0.382, -90.0));
        }
    }
    return image;
}

// A failure is printed and returned, not fatal, so the caller can go on with the other images.
bool save(const QImage& image, const QString& path, const char* format = "png") {
    QImageWriter writer(path, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_assets <repository folder>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString images = root.filePath(QStringLiteral("assets/images/"));
    const QString resources = root.filePath(QStringLiteral("host/resources/"));
    if (!QDir().mkpath(images) || !QDir().mkpath(resources))
        return 1;

    // Each picture also at twice its pixels, for screens at 150 % and 200 %; the splash logo is drawn
    // at most a quarter of its 512 pixels.
    const std::vector<std::pair<QString, std::function<QImage(double)>>> pictures = {
        {"merova_logo", [](double scale) { return brandLogo(scale); }},
        {"logo", [](double scale) { return squareMark(120, 8, scale); }},
        {"live", [](double scale) { return liveBadge(scale); }},
        {"rec", [](double scale) { return recBadge(scale); }},
        {"no-internet-connection", [](double scale) { return noConnectionPicture(scale); }},
        {"turkey", [](double scale) { return turkishFlag(52, scale); }},
        {"united-states", [](double scale) { return unitedStatesFlag(4, 78, scale); }},
    };
    bool ok = save(squareMark(512, 16), images + "logo_mobil.png");
    for (const auto& [name, draw] : pictures) {
        ok = save(draw(1), images + name + ".png") && ok;
        ok = save(draw(2), images + name + "@2x.png") && ok;
    }
    ok =
        save(squareMark(48, 1).convertToFormat(QImage::Format_ARGB32), resources + "merova.ico", "ico") && ok;
    // The desktop's menus and launchers pick the icon of the nearest size from the hicolor theme.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = root.filePath(QStringLiteral("packaging/linux/icons/%1x%1").arg(size));
        ok = QDir().mkpath(folder) &&
             save(squareMark(size, size / 32.0), folder + "/com.norsel.merova.png") && ok;
    }
    return ok ? 0 : 1;
}

// The label shadow that is made once per look: it looks like Qt's own drop shadow and is made again
// only when the label's look changes, not on every repaint of what lies under it.
#include "widgets/kept_drop_shadow.h"

#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace merova {
namespace {

// Both effects are built from this one look, so a difference between their pictures comes from the
// drawing and not from the settings.
const KeptDropShadow::Look kLook{QColor(0, 0, 0, 220), 6, QPointF(1, 1)};

// A grey backdrop with one white label on it, as over a video.
struct Backdrop {
    // Has to stand before label: members are initialised in the order of declaration, and the
    // label is constructed with this widget as its parent. The widget then also deletes the label.
    QWidget widget;
    QLabel* label;

    Backdrop() : label(new QLabel(QStringLiteral("Entrance 12:34"), &widget)) {
        widget.resize(240, 80);
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, QColor(128, 128, 128));
        widget.setPalette(palette);
        label->setStyleSheet(QStringLiteral("color: white; font-size: 18px;"));
        label->setGeometry(20, 20, 180, 30);
    }
    // One fixed format lets pictures be compared with == and pixel by pixel.
    QImage picture() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Returns the worst difference of a single channel, not a sum: 255,255,255 against 250,255,243
// gives 12. The loops run over the size of a, so b must be at least as large.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Pixels clearly darker than the backdrop: the shadow's.
int darkPixels(const QImage& picture) {
    // The ground has grey 128 and the text is white, so both stay above the limit of 100. Black at
    // alpha 220 over the ground leaves about 128 * 35 / 255 = 18, which counts.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
    return count;
}

TEST(KeptDropShadowTest, LooksLikeQtsOwnDropShadow) {
    Backdrop own;
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(kLook.colour);
    shadow->setBlurRadius(kLook.blurRadius);
    shadow->setOffset(kLook.offset);
    own.label->setGraphicsEffect(shadow);
    Backdrop kept;
    kept.label->setGraphicsEffect(new KeptDropShadow(kept.label, kLook));
    Backdrop none;

    const QImage expected = own.picture();
    const QImage picture = kept.picture();
    EXPECT_GT(darkPixels(picture), 50);
    // Shows that the limit of 100 picks out the shadow: without an effect neither the ground nor
    // the edges of the letters are counted.
    EXPECT_EQ(darkPixels(none.picture()), 0);
    EXPECT_LE(largestDifference(picture, expected), 12);
}

TEST(KeptDropShadowTest, IsMadeAgainOnlyWhenTheLabelsLookChanges) {
    Backdrop backdrop;
    auto* shadow = new KeptDropShadow(backdrop.label, kLook);
    backdrop.label->setGraphicsEffect(shadow);
    const QImage first = backdrop.picture();
    for (int i = 0; i < 10; ++i)
        backdrop.picture();
    // Eleven grabs so far, and the first one made the single picture.
    EXPECT_EQ(shadow->picturesMade(), 1);

    const struct {
        const char* change;
        std::function<void(QLabel&)> apply;
    } changes[] = {
        {"text", [](QLabel& label) { label.setText(QStringLiteral("Garden 12:35")); }},
        {"size", [](QLabel& label) { label.resize(120, 30); }},
        {"font",
         [](QLabel& label) {
             QFont bold = label.font();
             bold.setBold(true);
             label.setFont(bold);
         }},
        {"style",
         [](QLabel& label) { label.setStyleSheet(QStringLiteral("color: yellow; font-size: 18px;")); }},
    };
    // The changes add up on the same label, so each picture is compared with the one just before
    // it, not with the first.
    QImage before = first;
    int made = 1;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        change.apply(*backdrop.label);
        const QImage after = backdrop.picture();
        // A second grab with nothing changed must not raise the count, so made goes from 1 to 5
        // over the four changes.
        backdrop.picture();
        EXPECT_EQ(shadow->picturesMade(), ++made);
        EXPECT_NE(after, before);
        before = after;
    }
}

} // namespace
} // namespace merova

// The application's pictures on screens at 100 %, 150 % and 200 %: each has a file of twice its
// pixels drawn from the same drawing, and a picture asked for a size on a screen is read from the
// file that holds enough pixels, scaled to the screen's pixels and marked with its ratio.

#include "utilities/app_assets.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace merova {
namespace {

QString imagesFolder() {
    return qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets/images");
}

class SharpPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
    }
};

TEST_F(SharpPicturesTest, EveryPictureHasOneOfTwiceItsPixels) {
    const QDir images(imagesFolder());
    const QStringList pictures = images.entryList({QStringLiteral("*.png")}, QDir::Files);
    int checked = 0;
    for (const QString& name : pictures) {
        // The splash logo's 512 pixels are four times what it is ever drawn at.
        if (name.contains(QStringLiteral("@2x")) || name == QStringLiteral("logo_mobil.png"))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QSize single = QImageReader(images.filePath(name)).size();
        const QString twice = name.left(name.size() - 4) + QStringLiteral("@2x.png");
        ASSERT_TRUE(images.exists(twice));
        EXPECT_EQ(QImageReader(images.filePath(twice)).size(), single * 2);
        ++checked;
    }
    EXPECT_EQ(checked, 7);
}

struct Asked {
    const char* name;
    QSize logical;
    qreal ratio;
    QSize pixels;
    bool fromTheDoubleFile;
};

TEST_F(SharpPicturesTest, APictureHasThePixelsOfItsScreen) {
    const Asked cases[] = {
        {"merova_logo.png", {0, 40}, 1, {150, 40}, false},    // the title bars' logo
        {"merova_logo.png", {0, 40}, 2, {300, 80}, true},     //
        {"merova_logo.png", {350, 0}, 1.5, {525, 140}, true}, // the sign-in card's
        {"logo.png", {120, 120}, 2, {240, 240}, true},        // the about page's, as drawn
        {"logo.png", {120, 120}, 1, {120, 120}, false},       // as drawn
        {"live.png", {16, 16}, 1.5, {24, 24}, true},
        {"logo_mobil.png", {0, 256}, 2, {512, 512}, false}, // no double file: the one there is
    };
    for (const Asked& asked : cases) {
        SCOPED_TRACE(testing::Message() << asked.name << " at " << asked.ratio);
        const QPixmap picture =
            AppAssets::picture(QString::fromLatin1(asked.name), asked.logical, asked.ratio);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), asked.pixels);
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), asked.ratio);
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(asked.pixels) / asked.ratio);
        const QString name = QString::fromLatin1(asked.name);
        const QString file =
            asked.fromTheDoubleFile ? name.left(name.size() - 4) + QStringLiteral("@2x.png") : name;
        const QImage source(QDir(imagesFolder()).filePath(file));
        // Where nothing is scaled the picture is the file's own pixels.
        if (source.size() == asked.pixels)
            EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_ARGB32),
                      source.convertToFormat(QImage::Format_ARGB32));
        else
            EXPECT_GT(source.width(), asked.pixels.width()) << "scaled down, never up";
    }
    EXPECT_TRUE(AppAssets::picture(QStringLiteral("none.png"), {10, 10}, 2).isNull());
}

} // namespace
} // namespace merova

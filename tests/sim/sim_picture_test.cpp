// The pictures merova-sim makes with ffmpeg, looked at pixel by pixel: the caption is burned in
// at the bottom right only, where the client's tile draws nothing of its own.

#include "picture_regions.h"

#include "sim/picture_sources.h"
#include "sim/segment_cache.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova::sim {
namespace {

using test::meanDifference;
using test::quadrant;

// The first frame of a segment file, decoded by ffmpeg.
QImage firstFrame(const QString& segment, const QString& workDir) {
    const QString png = QDir(workDir).filePath(QStringLiteral("frame.png"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-i"), segment,
                  QStringLiteral("-frames:v"), QStringLiteral("1"), png});
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0)
        return {};
    return QImage(png);
}

// Another format makes its own folder: the frames have its size, and the default's are not reused.
TEST(SegmentCache, MakesThePicturesInTheFormatAskedFor) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const PictureFormat small{320, 180, 10};
    SegmentCache cache(root.path(), SegmentLoop{}, small);
    QString error;
    ASSERT_TRUE(cache.prepare({{QStringLiteral("cam"), QString(), pictureSources(small).front()}}, &error))
        << error.toStdString();
    const auto segment = cache.segmentFile(QStringLiteral("cam"), 0);
    ASSERT_TRUE(segment);
    EXPECT_EQ(firstFrame(*segment, root.path()).size(), QSize(320, 180));

    SegmentCache standard(root.path(), SegmentLoop{});
    ASSERT_TRUE(standard.prepare({{QStringLiteral("cam"), QString(), pictureSources().front()}}, &error))
        << error.toStdString();
    EXPECT_EQ(standard.generatedCount(), 1);
    EXPECT_EQ(firstFrame(*standard.segmentFile(QStringLiteral("cam"), 0), root.path()).size(),
              QSize(PictureFormat{}.width, PictureFormat{}.height));
}

TEST(SegmentCache, BurnsTheCaptionIntoTheBottomRightCornerOnly) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    SegmentCache cache(root.path(), SegmentLoop{});
    // A long name, holding what the filter's text expansion would take for syntax: it is shortened
    // and stays in its corner.
    const PictureSource source = pictureSources().front();
    QString error;
    ASSERT_TRUE(cache.prepare({{QStringLiteral("named"), QStringLiteral("Gate 100% \\ 'east': {x}"), source},
                               {QStringLiteral("plain"), QString(), source}},
                              &error))
        << error.toStdString();

    const auto namedThumbnail = cache.thumbnailFile(QStringLiteral("named"));
    const auto plainThumbnail = cache.thumbnailFile(QStringLiteral("plain"));
    ASSERT_TRUE(namedThumbnail && plainThumbnail);
    const QImage named(*namedThumbnail);
    const QImage plain(*plainThumbnail);
    ASSERT_FALSE(named.isNull());
    ASSERT_EQ(named.size(), plain.size());
    // A still picture coded at a fixed quality: outside the caption's corner the pixels are the same.
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner})
        EXPECT_EQ(meanDifference(named, plain, quadrant(named.size(), corner)), 0.0) << corner;
    EXPECT_GT(meanDifference(named, plain, quadrant(named.size(), Qt::BottomRightCorner)), 2.0);

    // The video is coded at a quality that follows the whole frame, so its frames are compared with a
    // margin.
    const auto namedSegment = cache.segmentFile(QStringLiteral("named"), 0);
    const auto plainSegment = cache.segmentFile(QStringLiteral("plain"), 0);
    ASSERT_TRUE(namedSegment && plainSegment);
    const QImage namedFrame = firstFrame(*namedSegment, root.path());
    const QImage plainFrame = firstFrame(*plainSegment, root.path());
    ASSERT_FALSE(namedFrame.isNull());
    ASSERT_EQ(namedFrame.size(), QSize(PictureFormat{}.width, PictureFormat{}.height));
    ASSERT_EQ(plainFrame.size(), namedFrame.size());
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner})
        EXPECT_LT(meanDifference(namedFrame, plainFrame, quadrant(namedFrame.size(), corner)), 1.5) << corner;
    EXPECT_GT(meanDifference(namedFrame, plainFrame, quadrant(namedFrame.size(), Qt::BottomRightCorner)),
              2.0);

    // A second cache on the same folder finds everything made.
    SegmentCache again(root.path(), SegmentLoop{});
    ASSERT_TRUE(again.prepare({{QStringLiteral("plain"), QString(), source}}, &error));
    EXPECT_EQ(again.generatedCount(), 0);
}

} // namespace
} // namespace merova::sim

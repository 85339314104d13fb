// The frame module as the application finds it (loaded from a folder, or missing), decoding real
// segments made by ffmpeg: the first key frame, scaled once to fit the preview's box with its own
// shape, on a worker off the calling thread; and what it says of bytes that are no segment.

#include "services/frame_decoding.h"
#include "services/frame_module.h"

#include "support/await_task.h"
#include "support/ffmpeg_media.h"

#include <QColor>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace merova::test {
namespace {

const QSize kBox(160, 90);

QString dataFolder() {
    return QDir(qEnvironmentVariable("MEROVA_BIN_DIR")).filePath(QStringLiteral("data"));
}

const bool kModuleFromDataFolder = [] {
    FrameModule::setSharedFolder(dataFolder());
    return true;
}();

// One second of MPEG-TS made by ffmpeg: a solid colour for a second, then white; nothing on failure.
std::optional<QByteArray> makeSegment(QSize size, const QString& colour,
                                      const QString& container = "mpegts") {
    QString error;
    const auto segment = makeMedia(
        {"-f", "lavfi", "-i",
         QStringLiteral("color=c=%1:size=%2x%3:rate=25:duration=1,format=yuv420p")
             .arg(colour)
             .arg(size.width())
             .arg(size.height()),
         "-f", "lavfi", "-i",
         QStringLiteral("color=c=white:size=%1x%2:rate=25:duration=1,format=yuv420p")
             .arg(size.width())
             .arg(size.height()),
         "-filter_complex", "[0][1]concat=n=2:v=1", "-c:v", "libx264", "-preset", "ultrafast", "-g", "100"},
        container, &error);
    if (!segment)
        ADD_FAILURE() << error.toStdString();
    return segment;
}

const FrameDecoder& decoder() {
    static FrameModule module(dataFolder());
    EXPECT_TRUE(module.load().service) << module.load().failure.toStdString();
    return *module.load().service;
}

TEST(FrameModule, LoadsFromItsFolderAndSaysWhyNotWhenItCannot) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    FrameModule missing(empty.path());
    EXPECT_FALSE(missing.load().service);
    EXPECT_TRUE(missing.load().failure.contains(QStringLiteral("merova_preview")));
    // Asked again, the answer stays.
    EXPECT_FALSE(missing.load().service);
    FrameModule present(dataFolder());
    EXPECT_TRUE(present.load().service) << present.load().failure.toStdString();
    EXPECT_TRUE(present.load().failure.isEmpty());
}

TEST(FrameModule, DecodesTheFirstKeyFrameScaledOnceToFitTheBox) {
    struct Case {
        QSize picture;
        QString container;
        QSize shown;
    };
    const Case cases[] = {
        {{1280, 720}, QStringLiteral("mpegts"), {160, 90}},
        {{320, 240}, QStringLiteral("mpegts"), {120, 90}},
        {{240, 320}, QStringLiteral("mpegts"), {68, 90}},
        {{64, 36}, QStringLiteral("mpegts"), {160, 90}},
        // A whole fragmented MP4 (an initialization section followed by its fragments).
        {{640, 360}, QStringLiteral("ismv"), {160, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                         .arg(c.picture.width())
                         .arg(c.picture.height())
                         .arg(c.container)
                         .toStdString());
        const auto segment = makeSegment(c.picture, QStringLiteral("red"), c.container);
        ASSERT_TRUE(segment);
        QString failure;
        const auto frame = decoder().decode(*segment, kBox, &failure);
        ASSERT_TRUE(frame) << failure.toStdString();
        EXPECT_EQ(frame->size(), c.shown);
        // The segment's first frame, not a later one: red, not white.
        const QColor centre = frame->pixelColor(frame->width() / 2, frame->height() / 2);
        EXPECT_GT(centre.red(), 200);
        EXPECT_LT(centre.green(), 60);
        EXPECT_LT(centre.blue(), 60);
    }
}

TEST(FrameModule, SaysWhyBytesGiveNoFrame) {
    const auto segment = makeSegment({320, 240}, QStringLiteral("blue"));
    ASSERT_TRUE(segment);
    struct Case {
        const char* what;
        QByteArray bytes;
        QSize box;
    };
    const Case cases[] = {
        {"no bytes", QByteArray(), kBox},
        {"no segment", QByteArray(4096, 'x'), kBox},
        {"an answer page", QByteArray("<html><body>404 Not Found</body></html>"), kBox},
        {"a cut segment", segment->left(188 * 3), kBox},
        {"no room", *segment, QSize(0, 90)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString failure;
        EXPECT_FALSE(decoder().decode(c.bytes, c.box, &failure));
        EXPECT_FALSE(failure.isEmpty());
    }
}

TEST(FrameModule, AnAwaitedDecodeGivesTheFrameOrNothing) {
    const auto segment = makeSegment({640, 360}, QStringLiteral("green"));
    ASSERT_TRUE(segment);
    const auto frame = awaitTask(decodeFrameOffThread(*segment, kBox));
    ASSERT_TRUE(frame && *frame);
    EXPECT_EQ((*frame)->size(), QSize(160, 90));
    const auto nothing = awaitTask(decodeFrameOffThread(QByteArray("garbage"), kBox));
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(*nothing);
}

} // namespace
} // namespace merova::test

// The moment mark of merova-sim's pictures, drawn by ffmpeg as the service draws it and read back
// from the decoded frames: at the frame's own size, scaled down to a preview, and after the video
// encoder; a corner without a mark, or with a cell wrong, reads as none.

#include "support/moment_mark.h"

#include "sim/moment_mark.h"
#include "sim/segment_cache.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova::sim {
namespace {

using test::readMomentMark;

constexpr qint64 kMoment = 1'798'916'229; // 2027-01-02 21:37:09 UTC

// Two seconds of a moving picture with the mark from `origin`, coded as the service codes its
// segments; the frames at 0 s and 1 s decoded as PNG files, scaled to `decodedSize` when given.
struct EncodedMark {
    QString first;
    QString second;
};

std::optional<EncodedMark> encode(const QTemporaryDir& dir, QSize size, qint64 origin,
                                  QSize decodedSize = {}) {
    const QString graph = QStringLiteral("testsrc2=size=%1x%2:rate=15,%3")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(momentMarkFilters(origin, 2, QSizeF(size)));
    QString error;
    if (!runFfmpeg(QStringLiteral("ffmpeg"),
                   {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph,
                    QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-c:v"),
                    QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                    QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("seg.ts")},
                   dir.path(), &error)) {
        ADD_FAILURE() << error.toStdString();
        return std::nullopt;
    }
    QStringList decode = {QStringLiteral("-i"), QStringLiteral("seg.ts"), QStringLiteral("-vf"),
                          QStringLiteral("select='eq(n,0)+eq(n,15)'")};
    if (decodedSize.isValid())
        decode.last() += QStringLiteral(",scale=%1:%2").arg(decodedSize.width()).arg(decodedSize.height());
    decode += {QStringLiteral("-vsync"), QStringLiteral("0"), QStringLiteral("frame%d.png")};
    if (!runFfmpeg(QStringLiteral("ffmpeg"), decode, dir.path(), &error)) {
        ADD_FAILURE() << error.toStdString();
        return std::nullopt;
    }
    return EncodedMark{QDir(dir.path()).filePath(QStringLiteral("frame1.png")),
                       QDir(dir.path()).filePath(QStringLiteral("frame2.png"))};
}

struct FormatCase {
    QSize coded;
    QSize decoded; // invalid: the coded size
};

class MomentMarkThroughFfmpeg : public ::testing::TestWithParam<FormatCase> {};

// Each frame reads its own second: the second one has moved on by one, carrying from the low byte
// into the next (0x...ff -> 0x...00) so that every row changes.
TEST_P(MomentMarkThroughFfmpeg, EachFrameReadsItsSecond) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const qint64 origin = 0x6b3affff;
    const auto frames = encode(dir, GetParam().coded, origin, GetParam().decoded);
    ASSERT_TRUE(frames);
    EXPECT_EQ(readMomentMark(frames->first), std::optional<qint64>(origin));
    EXPECT_EQ(readMomentMark(frames->second), std::optional<qint64>(origin + 1));
}

INSTANTIATE_TEST_SUITE_P(Formats, MomentMarkThroughFfmpeg,
                         ::testing::Values(FormatCase{{640, 360}, {}}, FormatCase{{1920, 1080}, {}},
                                           FormatCase{{640, 360}, {160, 90}},
                                           FormatCase{{1920, 1080}, {160, 90}}, FormatCase{{320, 180}, {}}));

// A frame painted by the layout, on a busy background.
QImage painted(QSize size, quint32 seconds, std::optional<std::pair<int, int>> flipped = std::nullopt) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QLinearGradient(0, 0, size.width(), size.height()));
    for (int x = 0; x < size.width(); x += 7)
        painter.fillRect(QRect(x, 0, 3, size.height()), QColor(200, 120, 40));
    painter.fillRect(moment_mark::plateRect(QSizeF(size)), Qt::black);
    for (int row = 0; row < moment_mark::kRows; ++row) {
        for (int column = 0; column < moment_mark::kColumns; ++column) {
            const bool white =
                moment_mark::cellIsWhite(seconds, column, row) != (flipped == std::pair(column, row));
            if (white)
                painter.fillRect(moment_mark::cellRect(QSizeF(size), column, row), Qt::white);
        }
    }
    return image;
}

TEST(MomentMark, ReadsEveryValueOfThirtyTwoBits) {
    for (const quint32 seconds : {0u, 1u, 0x80000001u, 0xffffffffu, static_cast<quint32>(kMoment)}) {
        const QImage frame = painted({640, 360}, seconds);
        EXPECT_EQ(readMomentMark(frame), std::optional<qint64>(seconds)) << seconds;
        EXPECT_EQ(readMomentMark(frame.scaled(160, 90, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  std::optional<qint64>(seconds))
            << seconds;
    }
}

TEST(MomentMark, ReadsNoneWithoutAWholeMark) {
    QImage plain(640, 360, QImage::Format_RGB32);
    plain.fill(QColor(90, 140, 200));
    EXPECT_EQ(readMomentMark(plain), std::nullopt);
    EXPECT_EQ(readMomentMark(QImage()), std::nullopt);
    EXPECT_EQ(readMomentMark(QStringLiteral("/nonexistent/frame.png")), std::nullopt);
    // One cell wrong, in the data, a start cell or a parity cell: the row's parity or start fails.
    for (const auto& cell : {std::pair(3, 1), std::pair(0, 2), std::pair(9, 3)})
        EXPECT_EQ(readMomentMark(painted({640, 360}, static_cast<quint32>(kMoment), cell)), std::nullopt)
            << cell.first << "," << cell.second;
    // A frame with no mark drawn by ffmpeg.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error;
    ASSERT_TRUE(runFfmpeg(QStringLiteral("ffmpeg"),
                          {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc2=size=640x360"), QStringLiteral("-frames:v"),
                           QStringLiteral("1"), QStringLiteral("plain.png")},
                          dir.path(), &error))
        << error.toStdString();
    EXPECT_EQ(readMomentMark(QDir(dir.path()).filePath(QStringLiteral("plain.png"))), std::nullopt);
}

} // namespace
} // namespace merova::sim

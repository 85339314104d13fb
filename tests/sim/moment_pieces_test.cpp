// The segments merova-sim serves, made from the loop's files by the moment encoder and kept by the
// store: each frame's mark reads the moment it stands for, a piece cut at its start begins at the
// second asked for, timestamps go on from piece to piece with the wall clock, one run serves a
// piece asked for by many at once, and the store stays within its budget.

#include "support/moment_mark.h"

#include "sim/moment_store.h"
#include "sim/segment_cache.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

#include <thread>

namespace merova::sim {
namespace {

using test::readMomentMark;

const PictureFormat kFormat{320, 180, 10};
const SegmentLoop kLoop{};
// A moment whose segment is file 2 of the loop: 899'462'732 mod 6.
constexpr std::int64_t kIndex = 899'462'732;

class MomentPiecesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_root = std::make_unique<QTemporaryDir>();
        s_cache = std::make_unique<SegmentCache>(s_root->path(), kLoop, kFormat);
        QString error;
        ASSERT_TRUE(s_cache->prepare(
            {{QStringLiteral("cam"), QStringLiteral("Door"), pictureSources(kFormat).front()}}, &error))
            << error.toStdString();
    }
    static void TearDownTestSuite() {
        s_cache.reset();
        s_root.reset();
    }

    static MomentEncoder::LoopFile loopFile() {
        return [](int file) { return s_cache->segmentFile(QStringLiteral("cam"), file); };
    }

    // Decodes the frame `n` of the bytes (0: the first) and reads its mark.
    std::optional<qint64> markOfFrame(const QByteArray& piece, int n) {
        const QString input = m_work.filePath(QStringLiteral("piece.ts"));
        const QString png = m_work.filePath(QStringLiteral("frame.png"));
        QFile file(input);
        QFile::remove(png);
        if (!file.open(QIODevice::WriteOnly) || file.write(piece) != piece.size())
            return std::nullopt;
        file.close();
        QString error;
        if (!runFfmpeg(QStringLiteral("ffmpeg"),
                       {QStringLiteral("-i"), input, QStringLiteral("-vf"),
                        QStringLiteral("select='eq(n,%1)'").arg(n), QStringLiteral("-frames:v"),
                        QStringLiteral("1"), png},
                       m_work.path(), &error)) {
            ADD_FAILURE() << error.toStdString();
            return std::nullopt;
        }
        return readMomentMark(png);
    }

    // The timestamp of the first frame of the bytes, and the duration of the frames, by ffprobe.
    std::pair<double, double> timesOf(const QByteArray& piece) {
        const QString input = m_work.filePath(QStringLiteral("probe.ts"));
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(piece) != piece.size())
            return {};
        file.close();
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                     QStringLiteral("v"), QStringLiteral("-show_entries"), QStringLiteral("packet=pts_time"),
                     QStringLiteral("-of"), QStringLiteral("csv=p=0"), input});
        if (!probe.waitForFinished(30'000))
            return {};
        QList<double> times;
        // One line a packet, "<time>," or "<time>" (a packet with side data ends in a comma).
        for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
            bool ok = false;
            const double time = line.split(',').front().trimmed().toDouble(&ok);
            if (ok)
                times.append(time);
        }
        if (times.isEmpty())
            return {};
        std::sort(times.begin(), times.end());
        return {times.front(), times.back() - times.front() + 1.0 / kFormat.rate};
    }

    static inline std::unique_ptr<QTemporaryDir> s_root;
    static inline std::unique_ptr<SegmentCache> s_cache;
    QTemporaryDir m_work;
};

TEST_F(MomentPiecesTest, EachPieceShowsItsMomentsAndContinuesTheLoopsClock) {
    const MomentEncoder encoder(kLoop, kFormat);
    QString error;
    const std::int64_t start = kIndex * kLoop.seconds;
    // Cut one second into its segment, and asked with more after it than the loop has left: file 2
    // is followed by 3, 4 and 5 only.
    const auto pieces = encoder.encode(loopFile(), {kIndex, start + 1}, 10, &error);
    ASSERT_TRUE(pieces) << error.toStdString();
    ASSERT_EQ(pieces->size(), 4u);
    EXPECT_EQ(markOfFrame(pieces->at(0), 0), std::optional<qint64>(start + 1));
    EXPECT_EQ(markOfFrame(pieces->at(1), 0), std::optional<qint64>(start + 2));
    EXPECT_EQ(markOfFrame(pieces->at(1), kFormat.rate - 1), std::optional<qint64>(start + 2));
    EXPECT_EQ(markOfFrame(pieces->at(1), kFormat.rate), std::optional<qint64>(start + 3));
    EXPECT_EQ(markOfFrame(pieces->at(3), 2 * kFormat.rate - 1), std::optional<qint64>(start + 7));

    // On the wall clock's MPEG-TS clock (plus the muxer's constant delay), so they run on from piece to
    // piece: the cut one lasts the second left of its segment, the whole ones two.
    const auto [cutStart, cutLength] = timesOf(pieces->at(0));
    const double delay = cutStart - SegmentLoop::clockOf(start + 1);
    EXPECT_GE(delay, 0.0);
    EXPECT_LT(delay, 2.0);
    EXPECT_NEAR(cutLength, 1.0, 0.01);
    double end = cutStart + cutLength;
    for (int offset = 1; offset < 4; ++offset) {
        const auto [pieceStart, pieceLength] = timesOf(pieces->at(offset));
        EXPECT_NEAR(pieceStart, end, 0.01) << offset;
        EXPECT_NEAR(pieceStart, SegmentLoop::clockOf(start + 2 * offset) + delay, 0.01) << offset;
        EXPECT_NEAR(pieceLength, 2.0, 0.01) << offset;
        end = pieceStart + pieceLength;
    }
    // A piece that does not lie in its segment is refused.
    EXPECT_FALSE(encoder.encode(loopFile(), {kIndex, start + 2}, 1, &error));
    EXPECT_FALSE(encoder.encode([](int) { return std::nullopt; }, {kIndex, start}, 1, &error));
}

// Segments made one by one, as players ask for them, keep the clock running on where the day
// changes and where the MPEG-TS clock wraps (after 2^33 ticks of 90 kHz; the 18841st wrap since
// 1970 falls 0.98 s into segment 899'127'542): read as a demuxer reads them, three segments last six
// seconds from the first one's clock on, with no jump back and no day's worth forward.
TEST_F(MomentPiecesTest, TimestampsRunOnAcrossMidnightAndTheWrapOfTheClock) {
    const double period = static_cast<double>(SegmentLoop::kClockTicks) / SegmentLoop::kTicksPerSecond;
    ASSERT_EQ(static_cast<std::int64_t>(18841.0 * period) / kLoop.seconds, 899'127'542);
    const MomentEncoder encoder(kLoop, kFormat);
    for (const std::int64_t change :
         {std::int64_t{20821} * 86400 / kLoop.seconds, std::int64_t{899'127'542}}) {
        QByteArray joined;
        for (std::int64_t index = change - 1; index <= change + 1; ++index) {
            QString error;
            const auto piece = encoder.encode(loopFile(), {index, index * kLoop.seconds}, 1, &error);
            ASSERT_TRUE(piece && piece->size() == 1) << error.toStdString();
            joined += piece->front();
        }
        const auto [firstStart, length] = timesOf(joined);
        EXPECT_NEAR(length, 3.0 * kLoop.seconds, 0.01) << change;
        // A demuxer may count the wrap either way: the first timestamp is one period down then.
        const double delay =
            std::fmod(firstStart - SegmentLoop::clockOf((change - 1) * kLoop.seconds) + period, period);
        EXPECT_GE(delay, 0.0) << change;
        EXPECT_LT(delay, 2.0) << change;
    }
}

TEST_F(MomentPiecesTest, OneRunServesEveryoneAndTheBudgetDropsTheLeastRecentlyServed) {
    MomentStore store{MomentEncoder(kLoop, kFormat)};
    const std::int64_t start = kIndex * kLoop.seconds;
    std::vector<std::optional<QByteArray>> answers(4);
    {
        std::vector<std::jthread> askers;
        for (auto& answer : answers)
            askers.emplace_back([&] {
                QString error;
                answer = store.piece(QStringLiteral("cam"), {kIndex, start}, loopFile(), &error);
            });
    }
    EXPECT_EQ(store.runCount(), 1);
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, *answers.front());
    }
    // The run made the rest of the loop's pass too.
    QString error;
    const auto later = store.piece(QStringLiteral("cam"), {kIndex + 3, start + 6}, loopFile(), &error);
    ASSERT_TRUE(later);
    EXPECT_EQ(store.runCount(), 1);
    EXPECT_EQ(markOfFrame(*later, 0), std::optional<qint64>(start + 6));

    // A budget of one piece keeps only the piece served last; the one before is made again.
    MomentStore small(MomentEncoder(kLoop, kFormat), static_cast<std::size_t>(answers.front()->size()));
    const auto kept = small.piece(QStringLiteral("cam"), {kIndex, start}, loopFile(), &error);
    ASSERT_TRUE(kept);
    EXPECT_EQ(small.keptBytes(), static_cast<std::size_t>(kept->size()));
    ASSERT_TRUE(small.piece(QStringLiteral("cam"), {kIndex + 1, start + 2}, loopFile(), &error));
    EXPECT_EQ(small.runCount(), 2);
    ASSERT_TRUE(small.piece(QStringLiteral("cam"), {kIndex, start}, loopFile(), &error));
    EXPECT_EQ(small.runCount(), 3);
}

} // namespace
} // namespace merova::sim

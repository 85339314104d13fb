/*
 * Checks how a live playlist address becomes the address of a recording and how a moment becomes
 * the start number in it. The table pins the text rewrite, in which `.m3u8` turns into
 * `-<start>-3600.m3u8`. The DvrStart tests pin the start as whole epoch seconds, and the last one
 * feeds that start into the rewrite.
 */
#include "helpers/stream_helper.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace merova {
namespace {

struct DvrUrlCase {
    const char* liveUrl;
    const char* start;
    const char* expected;
};

class DvrPlaybackUrl : public ::testing::TestWithParam<DvrUrlCase> {};

TEST_P(DvrPlaybackUrl, ReplacesEveryPlaylistSuffix) {
    const auto& c = GetParam();
    EXPECT_EQ(StreamHelper::generateDvrPlaybackUrl(QString::fromUtf8(c.liveUrl), QString::fromUtf8(c.start)),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DvrPlaybackUrl,
    ::testing::Values(DvrUrlCase{"https://live.example.test/cam-1/live.m3u8", "1709632800",
                                 "https://live.example.test/cam-1/live-1709632800-3600.m3u8"},
                      DvrUrlCase{"https://h.test/a.m3u8/live.m3u8", "5",
                                 "https://h.test/a-5-3600.m3u8/live-5-3600.m3u8"},
                      DvrUrlCase{"https://h.test/live.m3u8?token=x", "86400",
                                 "https://h.test/live-86400-3600.m3u8?token=x"},
                      DvrUrlCase{"https://h.test/live.mp4", "1", "https://h.test/live.mp4"},
                      DvrUrlCase{"", "1", ""}));

TEST(DvrStart, CountsWholeSecondsSinceTheEpochInEveryTimeZone) {
    // The 999 ms must be cut off, not rounded up to 1709638201.
    const QDateTime utc(QDate(2024, 3, 5), QTime(11, 30, 0, 999), QTimeZone::utc());
    const QDateTime istanbul = utc.toTimeZone(QTimeZone("Europe/Istanbul"));
    const QDateTime newYork = utc.toTimeZone(QTimeZone("America/New_York"));
    EXPECT_EQ(StreamHelper::dvrStartOf(utc), QStringLiteral("1709638200"));
    EXPECT_EQ(StreamHelper::dvrStartOf(istanbul), QStringLiteral("1709638200"));
    EXPECT_EQ(StreamHelper::dvrStartOf(newYork), QStringLiteral("1709638200"));
    EXPECT_EQ(StreamHelper::dvrStartOf(QDateTime(QDate(1970, 1, 2), QTime(0, 0), QTimeZone::utc())),
              QStringLiteral("86400"));
}

TEST(DvrStart, TheLastHourOfADayStillAsksForAnHour) {
    // 23:45 in Istanbul is 20:45 UTC, 33300 s after 11:30 UTC, hence 1709638200 + 33300 =
    // 1709671500.
    const QDateTime lateEvening(QDate(2024, 3, 5), QTime(23, 45), QTimeZone("Europe/Istanbul"));
    EXPECT_EQ(StreamHelper::generateDvrPlaybackUrl(QStringLiteral("https://h.test/live.m3u8"),
                                                   StreamHelper::dvrStartOf(lateEvening)),
              QStringLiteral("https://h.test/live-1709671500-3600.m3u8"));
}

} // namespace
} // namespace merova

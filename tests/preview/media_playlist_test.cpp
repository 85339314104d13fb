// The reader of a recording's HLS media playlist: where each segment sits on the wall clock, which
// segment holds a moment, and what it refuses.

#include "helpers/media_playlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace merova {
namespace {

// Only resolved against: a relative name replaces the last path part, so "seg-2.ts" becomes
// /hls/cam-1/seg-2.ts.
const QUrl kBase(QStringLiteral("http://127.0.0.1:9/hls/cam-1/live-1000-3600.m3u8"));

TEST(MediaPlaylist, PlacesSegmentsByTheirDatesOrAfterTheOneBefore) {
    struct Case {
        const char* what;
        QByteArray text;
        // Start and end of each segment, then the URL of the last one.
        std::vector<std::pair<double, double>> spans;
        QString lastUrl;
    };
    // Without dates the clock starts at the 1000 given to parse: 1000 + 2 = 1002, then 1002 + 1.5
    // = 1003.5. In the second case the dates win over it: 00:16:38 is 16 * 60 + 38 = 998 and
    // 00:20:00 is 1200, which leaves a gap after 1000. That text also covers CRLF line ends, both
    // spellings of UTC and a duration with a title.
    const Case cases[] = {
        {"no date: from the moment asked for, one after the other",
         "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nseg-1.ts\n#EXTINF:1.5,\nseg-2.ts\n#EXT-X-ENDLIST\n",
         {{1000, 1002}, {1002, 1003.5}},
         QStringLiteral("http://127.0.0.1:9/hls/cam-1/seg-2.ts")},
        {"dates after a discontinuity move the clock; absolute URLs stay",
         "#EXTM3U\r\n#EXT-X-PROGRAM-DATE-TIME:1970-01-01T00:16:38.000Z\r\n#EXTINF:2.000,\r\nseg-499.ts\r\n"
         "#EXT-X-DISCONTINUITY\r\n#EXT-X-PROGRAM-DATE-TIME:1970-01-01T00:20:00.000+00:00\r\n#EXTINF:2,"
         "title\r\n"
         "http://other.example/a/seg-600.ts\r\n",
         {{998, 1000}, {1200, 1202}},
         QStringLiteral("http://other.example/a/seg-600.ts")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto playlist = MediaPlaylist::parse(c.text, kBase, 1000);
        ASSERT_TRUE(playlist);
        // Fatal, because the loop below indexes the segments by the expected count.
        ASSERT_EQ(playlist->segments().size(), c.spans.size());
        for (std::size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_DOUBLE_EQ(playlist->segments()[i].start, c.spans[i].first);
            EXPECT_DOUBLE_EQ(playlist->segments()[i].end(), c.spans[i].second);
        }
        EXPECT_EQ(playlist->segments().back().url.toString(), c.lastUrl);
    }
}

// The dates put a.ts at 1000 to 1002, b.ts right after it at 1002 to 1004, and c.ts at 1010 to
// 1012.
TEST(MediaPlaylist, FindsTheSegmentHoldingAMomentAndNoneInAGap) {
    const auto playlist = MediaPlaylist::parse(
        "#EXTM3U\n#EXT-X-PROGRAM-DATE-TIME:1970-01-01T00:16:40Z\n#EXTINF:2,\na.ts\n#EXTINF:2,\nb.ts\n"
        "#EXT-X-PROGRAM-DATE-TIME:1970-01-01T00:16:50Z\n#EXTINF:2,\nc.ts\n#EXT-X-ENDLIST\n",
        kBase, 0);
    ASSERT_TRUE(playlist);
    EXPECT_TRUE(playlist->ended());
    struct Case {
        double moment;
        // Null where no segment holds the moment.
        const char* segment;
    };
    // A segment holds its start but not its end: 1002 belongs to b.ts alone, while 1004 (the gap's
    // first moment) and 1012 (the end of the list) belong to none.
    const Case cases[] = {{1000, "a.ts"},  {1001.9, "a.ts"}, {1002, "b.ts"}, {1010.5, "c.ts"},
                          {1004, nullptr}, {999.9, nullptr}, {1012, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const MediaSegment* found = playlist->segmentAt(c.moment);
        if (!c.segment) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->url.path().endsWith(QLatin1String(c.segment)));
    }
}

// The section's URI is resolved against the playlist's URL like a segment's name. With no
// EXT-X-ENDLIST in the text, the playlist also counts as not ended.
TEST(MediaPlaylist, KeepsTheInitializationSectionOfFragmentedSegments) {
    const auto playlist =
        MediaPlaylist::parse("#EXTM3U\n#EXT-X-MAP:URI=\"init.mp4\"\n#EXTINF:4,\nfrag-1.m4s\n", kBase, 0);
    ASSERT_TRUE(playlist);
    ASSERT_TRUE(playlist->segments().front().initSection);
    EXPECT_EQ(playlist->segments().front().initSection->toString(),
              QStringLiteral("http://127.0.0.1:9/hls/cam-1/init.mp4"));
    EXPECT_FALSE(playlist->ended());
}

TEST(MediaPlaylist, RefusesWhatIsNoReadableMediaPlaylist) {
    // A valid header alone is not enough: a list without segments is refused too. "nan" has its
    // own case because it compares false with everything, so a check for negative durations alone
    // would let it through. One bad entry refuses the whole text.
    const QByteArray texts[] = {
        "",
        "<html>not found</html>",
        "#EXTM3U\n#EXT-X-ENDLIST\n",
        "#EXTM3U\n#EXTINF:abc,\nseg.ts\n",
        "#EXTM3U\n#EXTINF:-2,\nseg.ts\n",
        "#EXTM3U\n#EXTINF:nan,\nseg.ts\n",
        "#EXTM3U\n#EXTINF:2,\n#EXT-X-BYTERANGE:1000@0\nall.ts\n",
        // A master playlist names variants, not segments.
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100\nlow.m3u8\n",
    };
    for (const QByteArray& text : texts) {
        // The text itself labels a failure, as the cases carry no names.
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(MediaPlaylist::parse(text, kBase, 0));
    }
}

} // namespace
} // namespace merova

// The service's own rules, tested in-process: tokens, recording spans, playlists, day and clip
// times, the broadcast/recording state machine, fault and command-line parsing.

#include "sim/camera_pictures.h"
#include "sim/camera_registry.h"
#include "sim/fault_injector.h"
#include "sim/hls_playlist.h"
#include "sim/jwt_codec.h"
#include "sim/local_time.h"
#include "sim/recording_timeline.h"
#include "sim/sim_options.h"

#include <QDateTime>
#include <QMap>

#include <gtest/gtest.h>

namespace merova::sim {
namespace {

// A fixed moment instead of the clock, so results are the same on each run. The forged tokens
// below spell it out as digits (iat 1700000000, exp 1700000060 for a 60-second lifetime), so
// changing it means changing them too.
constexpr std::int64_t kNow = 1'700'000'000;

TEST(JwtCodec, AcceptsOnlyUnexpiredTokensSignedWithItsSecret) {
    const JwtCodec codec(QByteArray("0123456789abcdef0123456789abcdef"), std::chrono::seconds(60));
    const QString token = codec.issue(QStringLiteral("1001"), kNow);
    EXPECT_EQ(codec.verify(token, kNow), QStringLiteral("1001"));
    // The lifetime is half-open: with 60 seconds, the token holds at kNow + 59 and is refused at
    // kNow + 60.
    EXPECT_EQ(codec.verify(token, kNow + 59), QStringLiteral("1001"));
    EXPECT_EQ(codec.verify(token, kNow + 60), std::nullopt) << "expired at exp";

    // Same lifetime and same moment as above, so the differing secret is the one reason left for
    // the refusal.
    const JwtCodec other(QByteArray("another-secret-of-enough-length!"), std::chrono::seconds(60));
    EXPECT_EQ(other.verify(token, kNow), std::nullopt);

    const auto parts = token.split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 3);
    // Encodes a part the way JWT does, as base64url without padding. The forged tokens are
    // therefore well formed and have to be caught by the signature check, not by a decoding error.
    const auto encode = [](const char* json) {
        return QString::fromLatin1(
            QByteArray(json).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QString longerLife = encode(R"({"sub":"1001","iat":1700000000,"exp":1800000000})");
    const QString someoneElse = encode(R"({"sub":"9999","iat":1700000000,"exp":1700000060})");
    // In order: a later expiry and another subject, both under the signature of the original
    // payload; a header that asks for no signature; a token with its signature part cut off; text
    // without dots; and an empty string.
    for (const QString& forged :
         {parts[0] + '.' + longerLife + '.' + parts[2], parts[0] + '.' + someoneElse + '.' + parts[2],
          encode(R"({"alg":"none","typ":"JWT"})") + '.' + parts[1] + '.', parts[0] + '.' + parts[1],
          QStringLiteral("not a token"), QString()})
        EXPECT_EQ(codec.verify(forged, kNow), std::nullopt) << forged.toStdString();
}

TEST(RecordingTimeline, CutsSpansToAWindowAndKeepsTheOpenSpanGrowing) {
    // Two finished spans and one still open since 500. The last argument of the queries is the
    // current time, which is where the open span ends for that call.
    RecordingTimeline timeline({{100, 200}, {300, 400}}, 500);
    // The window cuts both ends: 100..200 becomes 150..200 and 300..400 becomes 300..350.
    EXPECT_EQ(timeline.spansWithin(150, 350, 1000), (std::vector<Span>{{150, 200}, {300, 350}}));
    // Spans exclude their end, so a window from 200 to 300 touches both neighbours without holding
    // a second of either.
    EXPECT_EQ(timeline.spansWithin(200, 300, 1000), std::vector<Span>{}) << "a gap holds nothing";
    // The open span ends at now (700), not at the window's end (2000): nothing is reported that
    // has not been recorded yet.
    EXPECT_EQ(timeline.spansWithin(450, 2000, 700), (std::vector<Span>{{500, 700}}));
    EXPECT_TRUE(timeline.contains(100, 1000));
    EXPECT_FALSE(timeline.contains(200, 1000)) << "the end is not recorded";
    EXPECT_TRUE(timeline.contains(999, 1000));
    EXPECT_FALSE(timeline.contains(1000, 1000)) << "nothing beyond now";
    // The total runs from the first start to the last end and ignores the gaps in between.
    EXPECT_EQ(timeline.total(1000), (Span{100, 1000}));

    timeline.stop(800);
    EXPECT_FALSE(timeline.isRecording());
    // Once stopped at 800 the span is closed, so a later now no longer moves its end.
    EXPECT_EQ(timeline.total(5000), (Span{100, 800}));
    timeline.start(900);
    EXPECT_EQ(timeline.spans(950).back(), (Span{900, 950}));
    EXPECT_EQ(RecordingTimeline().total(kNow), std::nullopt);
}

TEST(RecordingTimeline, SynthesizesSeveralDaysWithGapsTheSameEveryTime) {
    const auto recording = RecordingTimeline::synthesize(42, 5, kNow, true);
    // Synthesis depends on its arguments alone. Two calls with the same seed, days and moment must
    // give equal spans, or the history would change from one start to the next.
    EXPECT_EQ(recording.spans(kNow), RecordingTimeline::synthesize(42, 5, kNow, true).spans(kNow));
    const auto spans = recording.spans(kNow);
    ASSERT_GT(spans.size(), 10u);
    // Five days back is the earliest start, with a minute of tolerance.
    EXPECT_GE(spans.front().from, kNow - 5 * 86400 - 60);
    EXPECT_EQ(spans.back().to, kNow) << "a recording camera records up to now";
    EXPECT_TRUE(recording.isRecording());
    // Starts at 1 because each span is compared with the one before it. The strict comparison also
    // rules out spans that merely touch, which would be one span and not two.
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_GT(spans[i].from, spans[i - 1].to) << "spans are ordered and separated by gaps";

    const auto stopped = RecordingTimeline::synthesize(42, 5, kNow, false);
    EXPECT_FALSE(stopped.isRecording());
    // A camera that is not recording must have stopped at least three hours before now, so its
    // history is clearly over.
    EXPECT_LE(stopped.total(kNow)->to, kNow - 3 * 3600);
    // Zero days give no history at all, reported as an absent total and not as an empty span.
    EXPECT_EQ(RecordingTimeline::synthesize(42, 0, kNow, false).total(kNow), std::nullopt);
}

TEST(HlsPlaylist, LiveWindowSlidesWithTheClockWhichRunsOnAcrossDaysAndTheWrap) {
    // Segments of two seconds over six files: segment n starts at second 2n and shows file n mod
    // 6.
    const SegmentLoop loop{2, 6};
    const auto uri = [](std::int64_t index) { return QStringLiteral("seg-%1.ts").arg(index); };
    constexpr std::int64_t kDay = 86400;
    // now = a day + 2 * 3 + 1: the last complete segment is 43202, the window 43198..43202.
    const QString text = livePlaylist(loop, kDay + 7, 5, uri);
    EXPECT_TRUE(text.startsWith(QStringLiteral("#EXTM3U\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:43198\n")));
    // Segment 43198 starts at 43198 * 2 = 86396, four seconds before midnight, so this window of
    // five crosses into the next day.
    EXPECT_TRUE(text.contains(QStringLiteral("#EXT-X-PROGRAM-DATE-TIME:1970-01-01T23:59:56.000Z\n")));
    EXPECT_EQ(text.count(QStringLiteral("#EXTINF:2.000,")), 5);
    EXPECT_FALSE(text.contains(QStringLiteral("ENDLIST")));
    // Neither a new day nor the loop's own start (segment 12 shows file 0 again) is a discontinuity.
    EXPECT_FALSE(text.contains(QStringLiteral("DISCONTINUITY")));
    // At 29 s the last complete segment is 13 and the window is 9..13, which contains segment 12,
    // where the files start over.
    EXPECT_FALSE(livePlaylist(loop, 29, 5, uri).contains(QStringLiteral("DISCONTINUITY")));
    EXPECT_EQ(loop.fileOf(13), 1);
    // The remainder must not go negative: segment -1 comes before file 0 and therefore shows the
    // last file, 5.
    EXPECT_EQ(loop.fileOf(-1), 5);

    // The 90 kHz clock of a moment, wrapping after 2^33 ticks like a camera's.
    const double wrap = static_cast<double>(SegmentLoop::kClockTicks) / SegmentLoop::kTicksPerSecond;
    // The wrap lies at 2^33 / 90000, about 95443.7 s, so 95443 is still itself while 95444 has
    // started again near 0.3. Moments before zero count back from the wrap, and the last one has
    // 18848 full wraps taken off.
    const struct {
        std::int64_t moment;
        double clock;
    } clocks[] = {{0, 0.0},         {kDay + 5, kDay + 5.0},
                  {95443, 95443.0}, {95444, 95444 - wrap},
                  {-1, wrap - 1},   {1798934400, 1798934400 - 18848 * wrap}};
    for (const auto& [moment, clock] : clocks)
        EXPECT_NEAR(SegmentLoop::clockOf(moment), clock, 1e-6) << moment;
}

TEST(HlsPlaylist, RecordedPlaylistCoversTheSpansAndMarksGaps) {
    // With two-second segments, 3..8 touches segments 1, 2 and 3, and 20..22 is segment 10 alone.
    // That makes the four entries counted below, with one discontinuity between 3 and 10.
    const SegmentLoop loop{2, 100};
    const auto uri = [](std::int64_t index) { return QStringLiteral("s%1").arg(index); };
    const auto text = recordedPlaylist(loop, {{3, 8}, {20, 22}}, uri);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:1\n")));
    // The first segment starts where the recording does, at 3 s: it lasts the one second left of it.
    EXPECT_TRUE(
        text->contains(QStringLiteral("#EXT-X-PROGRAM-DATE-TIME:1970-01-01T00:00:03.000Z\n"
                                      "#EXTINF:1.000,\ns1?from=3\n#EXTINF:2.000,\ns2\n#EXTINF:2.000,\n"
                                      "s3\n#EXT-X-DISCONTINUITY\n")));
    EXPECT_TRUE(text->contains(QStringLiteral("s10\n#EXT-X-ENDLIST\n")));
    EXPECT_EQ(text->count(QStringLiteral("#EXTINF")), 4);
    // No spans give no playlist, so the caller can tell "nothing recorded" from a playlist that is
    // merely short.
    EXPECT_EQ(recordedPlaylist(loop, {}, uri), std::nullopt);
    // The clip files join the same segments: each once, even where spans share a segment; a span
    // that starts inside a segment no earlier span holds cuts it.
    using Pieces = std::vector<SegmentPiece>;
    // Each piece is a segment number and the second it is played from. Segment 1 covers 2..4 but
    // is cut to start at 3; the others start at their own beginning.
    EXPECT_EQ(recordedSegments(loop, {{3, 8}, {20, 22}}), (Pieces{{1, 3}, {2, 4}, {3, 6}, {10, 20}}));
    // The second span starts at 5, inside segment 2, which the first span already holds. Segment 2
    // is neither repeated nor cut.
    EXPECT_EQ(recordedSegments(loop, {{3, 5}, {5, 7}}), (Pieces{{1, 3}, {2, 4}, {3, 6}}));
    // Here 9 lies inside segment 4 (8..10), which no earlier span holds, so that segment is cut to
    // start at 9.
    EXPECT_EQ(recordedSegments(loop, {{4, 6}, {9, 11}}), (Pieces{{2, 4}, {4, 9}, {5, 10}}));
}

TEST(LocalTime, ReadsOnlyExactDigitPatternsOfRealDates) {
    const auto day = parseLocalDay(QStringLiteral("05032024"));
    ASSERT_TRUE(day);
    // Compares local date text and not seconds, so the expectation holds in whichever time zone
    // the test runs. The day's end is the next midnight, not the last second of the day.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(day->start).toString(QStringLiteral("dd.MM.yyyy HH:mm")),
              QStringLiteral("05.03.2024 00:00"));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(day->end).toString(QStringLiteral("dd.MM.yyyy HH:mm")),
              QStringLiteral("06.03.2024 00:00"));
    const auto minute = parseLocalMinute(QStringLiteral("050320241030"));
    ASSERT_TRUE(minute);
    EXPECT_EQ(formatLocalMinute(*minute), QStringLiteral("05.03.2024 10:30"));
    // Too short, too long, a date that does not exist, a letter, and two strings of eight
    // characters whose space or plus sign a lenient number parser would let through.
    for (const char* bad : {"5032024", "050320240", "31022024", "0503202a", " 5032024", "+5032024", ""})
        EXPECT_EQ(parseLocalDay(QString::fromLatin1(bad)), std::nullopt) << bad;
    // Wrong lengths (11 and 13 digits), hour 25 and minute 60. The date part is valid in each, so
    // the refusal comes from the length or the time.
    for (const char* bad : {"05032024250", "050320242500", "050320241060", "05032024103", "0503202410300"})
        EXPECT_EQ(parseLocalMinute(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST(CameraPictures, NeighboursDifferAndGeneratedCamerasShareAFewUncaptionedPictures) {
    CatalogSeed seed;
    seed.categories = {{QStringLiteral("1"), QStringLiteral("Home")}};
    seed.cameras = {{QStringLiteral("door"), QStringLiteral("Door"), QStringLiteral("1"),
                     camera_status::kLive, true, 1, 0, 0, QStringLiteral("door")},
                    {QStringLiteral("yard"), QStringLiteral("Yard"), QStringLiteral("1"),
                     camera_status::kLive, true, 1, 0, 0, QStringLiteral("yard")}};
    // Two named cameras plus 200 generated ones. The named ones come first, which is why the loop
    // below treats indexes under 2 as captioned.
    seed.addGeneratedCameras(200);
    const auto variants = assignPictures(seed.cameras);

    QMap<QString, VariantSpec> byId;
    for (const auto& variant : variants) {
        EXPECT_FALSE(byId.contains(variant.id)) << "made once: " << variant.id.toStdString();
        byId.insert(variant.id, variant);
    }
    for (qsizetype i = 0; i < seed.cameras.size(); ++i) {
        const auto& camera = seed.cameras[i];
        ASSERT_TRUE(byId.contains(camera.variant)) << camera.id.toStdString();
        const auto& picture = byId[camera.variant];
        // A camera of the seed shows its own name; a generated one no caption at all.
        EXPECT_EQ(picture.caption, i < 2 ? camera.name : QString()) << camera.id.toStdString();
        // Compares the source and not the variant id: two variants with different captions have
        // different ids even when they show the same picture.
        if (i > 0) {
            EXPECT_NE(picture.source, byId[seed.cameras[i - 1].variant].source) << camera.id.toStdString();
        }
    }
    // The two captioned variants plus one uncaptioned variant per source. The number of pictures
    // to make therefore does not grow with the number of generated cameras.
    EXPECT_EQ(variants.size(), 2 + pictureSources().size()) << "200 cameras, one picture per source";
}

TEST(CameraRegistry, BroadcastAndRecordingFollowOneStateMachine) {
    CatalogSeed seed;
    seed.categories = {{QStringLiteral("1"), QStringLiteral("Home")}};
    // Three starting points: "a" is stopped and may record, "off" is offline, and "nosub" is live
    // but has its flag for recording set to false.
    seed.cameras = {{QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("1"), camera_status::kStopped,
                     true, 0, 0, 0, QStringLiteral("a")},
                    {QStringLiteral("off"), QStringLiteral("Off"), QStringLiteral("1"),
                     camera_status::kOffline, true, 0, 0, 0, QStringLiteral("off")},
                    {QStringLiteral("nosub"), QStringLiteral("NoSub"), QStringLiteral("1"),
                     camera_status::kLive, false, 0, 0, 0, QStringLiteral("nosub")}};
    CameraRegistry registry(seed, kNow);
    struct Step {
        const char* camera;
        Command command;
        bool success;
        Text text;
        int statusAfter;
    };
    // The order of the rows matters: each row for "a" starts in the state the row before it left.
    // A refused command must leave the state as it was, so statusAfter repeats there.
    const Step steps[] = {
        {"a", Command::StartRecording, false, Text::BroadcastRequiredForRecording, camera_status::kStopped},
        {"a", Command::StopStreaming, false, Text::BroadcastNotActive, camera_status::kStopped},
        {"a", Command::StartStreaming, true, Text::BroadcastStarted, camera_status::kLive},
        {"a", Command::StartStreaming, false, Text::BroadcastAlreadyActive, camera_status::kLive},
        {"a", Command::StartRecording, true, Text::RecordingStarted, camera_status::kLiveRecording},
        {"a", Command::StopStreaming, false, Text::StopRecordingFirst, camera_status::kLiveRecording},
        {"a", Command::StopRecording, true, Text::RecordingStopped, camera_status::kLive},
        {"a", Command::StopRecording, false, Text::RecordingNotActive, camera_status::kLive},
        {"a", Command::StopStreaming, true, Text::BroadcastStopped, camera_status::kStopped},
        {"off", Command::StartStreaming, false, Text::CameraOffline, camera_status::kOffline},
        {"nosub", Command::StartRecording, false, Text::NoRecordSubscription, camera_status::kLive},
    };
    std::int64_t now = kNow;
    for (const Step& step : steps) {
        const QString id = QString::fromLatin1(step.camera);
        // Time moves on ten seconds before each command, so row n runs at kNow + 10n.
        const auto outcome = registry.apply(id, step.command, now += 10);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->success, step.success) << step.camera << " " << static_cast<int>(step.command);
        EXPECT_EQ(outcome->text, step.text) << step.camera << " " << static_cast<int>(step.command);
        EXPECT_EQ(registry.find(id)->status, step.statusAfter);
    }
    // The recording between the start and the stop is now in the camera's history.
    EXPECT_EQ(*registry.totalSpan(QStringLiteral("a"), now),
              (std::optional<Span>{Span{kNow + 50, kNow + 70}}));
    // An unknown camera gives no outcome at all, unlike a refused command, which gives an outcome
    // with success false.
    EXPECT_EQ(registry.apply(QStringLiteral("missing"), Command::StartStreaming, now), std::nullopt);
    EXPECT_EQ(registry.monitoring(QStringLiteral("off"), now)->bytesIn, 0)
        << "no figures without a broadcast";
}

TEST(FaultInjector, ParsesRulesAndPrefersARouteOverTheWildcard) {
    struct Case {
        const char* rule;
        bool valid;
    };
    // The refused rules show the limits: drop and drop-mid take no argument, 99 is not an accepted
    // status, xml is not a known shape, the route must exist, a fault must follow the "=", and a
    // latency cannot be negative.
    const Case cases[] = {{"getStreams=latency:250", true},
                          {"login=status:503", true},
                          {"hls=malformed:types", true},
                          {"*=drop", true},
                          {"clipFile=drop-mid", true},
                          {"clipFile=drop-mid:5", false},
                          {"getStreams=status:99", false},
                          {"getStreams=malformed:xml", false},
                          {"nosuchroute=drop", false},
                          {"getStreams=drop:1", false},
                          {"getStreams", false},
                          {"getStreams=latency:-1", false}};
    // A fresh injector for each rule, so that no rule is judged in the light of an earlier one.
    for (const Case& c : cases)
        EXPECT_EQ(FaultInjector().add(QString::fromLatin1(c.rule)), c.valid) << c.rule;

    FaultInjector faults;
    faults.add(QStringLiteral("*=status:500"));
    faults.add(QStringLiteral("login=latency:20"));
    faults.add(QStringLiteral("login=malformed:array"));
    // getStreams has no rule of its own and falls back to the wildcard. login has its own rules,
    // so the wildcard's status 500 does not reach it.
    EXPECT_EQ(faults.planFor(QStringLiteral("getStreams")).answer->status, 500);
    const auto login = faults.planFor(QStringLiteral("login"));
    // Latency and answer are kept apart, so two rules for one route combine: wait 20 ms, then send
    // the malformed body.
    EXPECT_EQ(login.latency.count(), 20);
    EXPECT_EQ(login.answer->kind, Fault::Kind::Malformed);
    faults.clearAll();
    EXPECT_FALSE(faults.planFor(QStringLiteral("login")).answer);

    // Types are swapped, not converted back: the text "7" becomes the number 1, while 3 and true
    // become text. The expected keys are in alphabetical order because nlohmann::json sorts the
    // keys of an object.
    EXPECT_EQ(malformedBody(Fault::Shape::WrongTypes, R"({"success":true,"model":{"id":"7","n":3}})"),
              R"({"model":{"id":1,"n":"3"},"success":"true"})");
}

TEST(SimOptions, RefusesOtherHostsAndBadValues) {
    QString error;
    const auto options =
        parseSimOptions({QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                         QStringLiteral("8765"), QStringLiteral("--token-lifetime"), QStringLiteral("2"),
                         QStringLiteral("--fault"), QStringLiteral("login=drop"), QStringLiteral("--picture"),
                         QStringLiteral("1920x1080@25")},
                        &error);
    ASSERT_TRUE(options) << error.toStdString();
    EXPECT_EQ(options->port, 8765);
    EXPECT_EQ(options->picture, (PictureFormat{1920, 1080, 25}));
    EXPECT_EQ(options->tokenLifetimeSeconds, 2);
    EXPECT_FALSE(options->jwtSecret) << "no built-in secret";
    // Each entry breaks one rule: a host other than loopback, a port above 65535, a zero lifetime,
    // a short secret, an unknown fault, a picture without a rate, with an odd width, with a zero
    // rate or too large, an option without its value, and an unknown option.
    const QStringList bad[] = {{QStringLiteral("--host"), QStringLiteral("0.0.0.0")},
                               {QStringLiteral("--host"), QStringLiteral("192.168.1.2")},
                               {QStringLiteral("--port"), QStringLiteral("70000")},
                               {QStringLiteral("--token-lifetime"), QStringLiteral("0")},
                               {QStringLiteral("--jwt-secret"), QStringLiteral("short")},
                               {QStringLiteral("--fault"), QStringLiteral("login=explode")},
                               {QStringLiteral("--picture"), QStringLiteral("1920x1080")},
                               {QStringLiteral("--picture"), QStringLiteral("1921x1080@25")},
                               {QStringLiteral("--picture"), QStringLiteral("1920x1080@0")},
                               {QStringLiteral("--picture"), QStringLiteral("8000x4000@25")},
                               {QStringLiteral("--port")},
                               {QStringLiteral("--verbose"), QStringLiteral("1")}};
    for (const auto& arguments : bad) {
        // Cleared before each call, so a message left by the previous case cannot satisfy the
        // check below.
        error.clear();
        EXPECT_FALSE(parseSimOptions(arguments, &error)) << arguments.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace merova::sim

// The clip creator without widgets, in the time zone of Istanbul: its checks against the displayed
// day's recorded ranges, and the request to cut a clip against a camera service on 127.0.0.1.

#include "../state/state_test_support.h"

#include "state/app_context.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/clips/clip_creator_state.h"
#include "state/command_dialogs.h"

#include "support/await_task.h"
#include "support/fake_video_player.h"
#include "support/held_answer.h"
#include "support/scoped_time_zone.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>

namespace merova {
namespace {

using namespace std::chrono_literals;
using test::CannedAnswer;

// The server is keyed by method and path. The same key sets the answer and reads back the requests
// received, so the checks that nothing was sent mean something only while it matches the path the
// creator posts to.
const std::string kClipRoute = "POST /api/v1/Stream/DownloadDvrClip/cam-1";
const std::string kRangesRoute = "GET /api/v1/Stream/RecordedDvrRanges/cam-1";
// Differs from the day of kOpened, so choosing it really moves the displayed day. With 25 as the
// day, a swap of day and month shows in every expected text.
const QDate kDay(2024, 12, 25);
// The view's clock stands at the last minute of the year.
const QDateTime kOpened(QDate(2024, 12, 31), QTime(23, 59, 30));

// Seconds since the epoch of a local time on the test day (Istanbul is UTC+3 all year).
qint64 at(int hour, int minute) {
    // A QDateTime without a zone is read in the system's local time, so the result depends on TZ:
    // at(7, 30) is 04:30 UTC in Istanbul.
    return QDateTime(kDay, QTime(hour, minute)).toSecsSinceEpoch();
}

// Takes the start first, while the struct itself lists the duration first, as the
// brace-initialised ranges further down show. Both values are in seconds.
DvrDailyResponseModel::Ranges range(qint64 from, qint64 duration) {
    DvrDailyResponseModel::Ranges r;
    r.from = from;
    r.duration = duration;
    return r;
}

// Two recorded stretches: 07:30-10:00 and 12:00-12:30.
DvrDailyResponseModel dayWithRanges(QVector<DvrDailyResponseModel::Ranges> ranges) {
    DvrDailyResponseModel record;
    record.success = true;
    // The model is empty until emplace() creates it, so this has to come before the ranges are
    // assigned through it.
    record.model.emplace();
    record.model->ranges = std::move(ranges);
    return record;
}
DvrDailyResponseModel recordedDay() {
    // 150 minutes from 07:30 end at 10:00 and 30 minutes from 12:00 end at 12:30. The two hours
    // between them are the gap that several choices start or end in.
    return dayWithRanges({range(at(7, 30), 150 * 60), range(at(12, 0), 30 * 60)});
}

// The HTTP status is separate from the "success" field of the body, so a refusal can arrive with
// status 200.
CannedAnswer json(const nlohmann::json& body, int status = 200) {
    return {status, body.dump()};
}

// Stands in for the user's dialogs: each message is flattened to "title: message [button]", so one
// string comparison covers all three texts.
class RecordingDialogs final : public CommandDialogs {
public:
    QCoro::Task<bool> confirm(QString, QString, QString, QString) override { co_return false; }
    void inform(QString title, QString message, QString buttonText) override {
        // The arg() overload with several strings replaces the markers in one pass, so a percent
        // sign inside a message is not taken for another marker.
        shown << QStringLiteral("%1: %2 [%3]").arg(title, message, buttonText);
    }
    QStringList shown;
};

class ClipCreatorTest : public test::StateTest {
protected:
    void SetUp() override {
        test::StateTest::SetUp();
        // The expected times hold only in this zone. A fatal failure in SetUp keeps the test body
        // from running, while TearDown still runs and finds null pointers, which reset() accepts.
        ASSERT_EQ(QDateTime(kDay, QTime(0, 0)).offsetFromUtc(), 3 * 3600) << "run with TZ=Europe/Istanbul";
        m_server.answer(kClipRoute, json({{"success", true}, {"message", "Clip queued"}}));
        // The day the pickers move to keeps the ranges each test sets: its own load is refused.
        m_server.answer(kRangesRoute, json({{"success", false}}));
        // The camera state takes ownership of the player, so no pointer to it is kept here.
        auto player = std::make_unique<test::FakeVideoPlayer>();
        CameraViewTimings timings;
        // Fixes "now", so the view's first day is 31 December 2024 whenever the test runs.
        timings.now = [] { return kOpened; };
        m_camera = std::make_unique<CameraDetailPageState>("cam-1", std::move(player), m_dialogs,
                                                           connectivity(), timings);
        // The canned answers are set before this call, so requests made from here on find them.
        m_camera->start();
        // The creator is given the camera state by reference and moves its displayed day, so the
        // camera has to be built first and outlive it.
        m_creator = std::make_unique<ClipCreatorState>(*m_camera, m_dialogs, connectivity());
        m_log = std::make_unique<test::IntentLog>(*m_creator);
    }
    void TearDown() override {
        // The creator goes before the camera it refers to, and both go before the base class takes
        // down what they were built on.
        m_creator.reset();
        m_camera.reset();
        test::StateTest::TearDown();
    }

    // Writes straight into the shared context instead of loading. An empty optional means that no
    // record exists, which is not the same as a record with no ranges.
    static void setDayRecord(std::optional<DvrDailyResponseModel> record) {
        AppContext::instance().cameraView().dvrDailyResponse = std::move(record);
    }
    // The choice the user makes in the pickers; the date also moves the displayed day.
    void choose(const QTime& start, const QTime& end) {
        m_creator->setClipDate(QDateTime(kDay, QTime(0, 0)));
        m_creator->setClipStartTime(start);
        m_creator->setClipEndTime(end);
    }
    // ASSERT_TRUE leaves only this helper: if the task does not finish, the failure is reported
    // and the test goes on to its own checks.
    void create() { ASSERT_TRUE(test::awaitTask(m_creator->createNewClip())); }

    // Declared before the states that use it, so it is destroyed after them.
    RecordingDialogs m_dialogs;
    std::unique_ptr<CameraDetailPageState> m_camera;
    std::unique_ptr<ClipCreatorState> m_creator;
    std::unique_ptr<test::IntentLog> m_log;
};

// One choice checked against the day, and what the user is told.
struct ChoiceCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    QTime start;
    QTime end;
    std::optional<DvrDailyResponseModel> day;
    QString shown; // the one message, "" when the request went out
};

// Lets a failure print the case's name instead of the raw bytes of the struct. It has to stay in
// the namespace of ChoiceCase to be found.
std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

const QString kNotBefore = QStringLiteral("Warning: The start time must be before the end time. [Ok]");
const QString kOutside =
    QStringLiteral("Warning: To create a clip, please make sure that the date you have selected "
                   "is in any region that is being recorded. [Ok]");
const QString kTooLong = QStringLiteral("Warning: The clip duration must be up to 3 hours long most! [Ok]");
// The text comes from the service's answer set in SetUp, so seeing it shows that the request went
// out and was answered.
const QString kQueued = QStringLiteral("Warning: Clip queued [Ok]");

class ChoiceTest : public ClipCreatorTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceTest, IsCheckedInOrderBeforeAnyRequest) {
    const ChoiceCase& c = GetParam();
    setDayRecord(c.day);
    choose(c.start, c.end);
    create();
    // The expected text decides the rest: kQueued means one request and a busy period, while every
    // other message means a local refusal with neither.
    const bool sent = c.shown == kQueued;
    EXPECT_EQ(m_server.requests(kClipRoute).size(), sent ? 1u : 0u);
    EXPECT_EQ(m_dialogs.shown, QStringList{c.shown});
    EXPECT_EQ(m_log->entries(), sent ? QStringList({"busy on", "busy off"}) : QStringList());
    // The choice stays as it was, whatever came of it.
    EXPECT_EQ(m_creator->startTimeText(), c.start.toString("HH:mm"));
    EXPECT_EQ(m_creator->endTimeText(), c.end.toString("HH:mm"));
}

// The order is start before end, then recorded range, then length: 00:00-05:00 breaks the last two
// and gets the range message. One end inside a range is enough, and range bounds count: 10:00 is
// 07:30 plus 150 minutes and passes, 10:01 does not. 11:00-13:00 spans all of 12:00-12:30, yet
// neither end lies in it, so it is refused. Exactly 180 minutes pass, 181 do not.
INSTANTIATE_TEST_SUITE_P(
    ClipCreator, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"SameStartAndEnd", QTime(10, 0), QTime(10, 0), recordedDay(), kNotBefore},
        ChoiceCase{"EndBeforeStart", QTime(9, 0), QTime(8, 0), recordedDay(), kNotBefore},
        ChoiceCase{"EqualTimesWinOverMissingDay", QTime(10, 0), QTime(10, 0), std::nullopt, kNotBefore},
        ChoiceCase{"NoDayRecord", QTime(8, 0), QTime(9, 0), std::nullopt, kOutside},
        ChoiceCase{"EmptyRanges", QTime(8, 0), QTime(9, 0), dayWithRanges({}), kOutside},
        ChoiceCase{"ThreeHoursWithStartRecorded", QTime(8, 0), QTime(11, 0), recordedDay(), kQueued},
        ChoiceCase{"OneMinuteTooLong", QTime(8, 0), QTime(11, 1), recordedDay(), kTooLong},
        ChoiceCase{"OutsideWinsOverTooLong", QTime(0, 0), QTime(5, 0), recordedDay(), kOutside},
        ChoiceCase{"StartRecordedEndInGap", QTime(9, 30), QTime(11, 0), recordedDay(), kQueued},
        ChoiceCase{"BothInGapsAroundARange", QTime(11, 0), QTime(13, 0), recordedDay(), kOutside},
        ChoiceCase{"StartOnLastMomentOfRange", QTime(10, 0), QTime(11, 30), recordedDay(), kQueued},
        ChoiceCase{"StartOneMinuteAfterRange", QTime(10, 1), QTime(11, 30), recordedDay(), kOutside},
        ChoiceCase{"EndOnFirstMomentOfRange", QTime(6, 0), QTime(7, 30), recordedDay(), kQueued},
        ChoiceCase{"EndsInDifferentRanges", QTime(9, 50), QTime(12, 10), recordedDay(), kQueued},
        ChoiceCase{"RangeWithoutStartMatchesNothing", QTime(8, 0), QTime(9, 0),
                   dayWithRanges({DvrDailyResponseModel::Ranges{3600, std::nullopt}}), kOutside}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipCreatorTest, SendsLocalStartAndEndOfTheChosenDay) {
    setDayRecord(recordedDay());
    choose(QTime(8, 0), QTime(11, 0));
    create();
    const auto requests = m_server.requests(kClipRoute);
    ASSERT_EQ(requests.size(), 1u);
    // The texts are day, month, year, hour and minute without separators. The end goes out as
    // chosen, although recording stops at 10:00.
    EXPECT_EQ(nlohmann::json::parse(requests[0].body),
              nlohmann::json({{"startDate", "251220240800"}, {"endDate", "251220241100"}}));
}

// On the day the clocks go forward the chosen times are still the clock's: 08:00 is not 8 hours
// after midnight.
TEST_F(ClipCreatorTest, TimesAreTheClocksOnADayTheClocksChange) {
    // Kept in an optional so the zone can be ended before the checks, and still ends with the
    // scope if the test is left early.
    std::optional<test::ScopedTimeZone> zone(std::in_place, "Europe/Berlin");
    const QDate switchDay(2025, 3, 30); // 02:00 became 03:00
    // Built after the zone is set. This day's 08:00 comes 7 hours after midnight, so adding 8
    // hours would give 09:00.
    const QDateTime midnight(switchDay, QTime(0, 0));
    // Duration first, then start: 23 hours cover the whole shortened day, so the range check
    // cannot be what refuses the choice.
    setDayRecord(dayWithRanges({{23 * 3600, midnight.toSecsSinceEpoch()}}));
    m_creator->setClipDate(midnight);
    m_creator->setClipStartTime(QTime(8, 0));
    m_creator->setClipEndTime(QTime(11, 0));
    create();
    zone.reset();
    const auto requests = m_server.requests(kClipRoute);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(requests[0].body),
              nlohmann::json({{"startDate", "300320250800"}, {"endDate", "300320251100"}}));
}

TEST_F(ClipCreatorTest, AnswersOfTheServiceBecomeTheMessage) {
    struct Case {
        const char* name;
        CannedAnswer answer;
        QString shown;
    };
    // An accepted clip shows "message", or a general text if that is empty. A missing "success"
    // counts as a refusal, so "errorMessage" wins over "message" there. With status 500 the
    // service's own reason "boom" is not shown.
    const Case cases[] = {
        {"refused with its reason", json({{"success", false}, {"errorMessage", "Quota reached"}}),
         "Warning: Quota reached [Ok]"},
        {"refused without a reason", json({{"success", false}}),
         "Warning: The clip could not be created, please try again later. [Ok]"},
        {"success missing", json({{"message", "Clip queued"}, {"errorMessage", "Unknown"}}),
         "Warning: Unknown [Ok]"},
        {"accepted without a message", json({{"success", true}, {"message", ""}}),
         "Warning: The process carried out successfully. [Ok]"},
        {"service error", json({{"success", false}, {"errorMessage", "boom"}}, 500),
         "Warning: The clip could not be created, please try again later. [Ok]"},
        {"no JSON", {200, "<html>"}, "Warning: The clip could not be created, please try again later. [Ok]"},
    };
    setDayRecord(recordedDay());
    // One recorded hour passes the local checks, so each case reaches the service.
    choose(QTime(8, 0), QTime(9, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.shown.clear();
        m_server.answer(kClipRoute, c.answer);
        create();
        EXPECT_EQ(m_dialogs.shown, QStringList{c.shown});
        // The log is not cleared between cases, so this covers all requests made so far.
        EXPECT_TRUE(m_log->busyBalanced());
    }
}

TEST_F(ClipCreatorTest, WithoutNetworkOnlyTheNetworkDialogRemains) {
    setDayRecord(recordedDay());
    choose(QTime(8, 0), QTime(9, 0));
    // Cut only after the choice is made, so just the clip request meets the missing network. It is
    // reported through the log's "network missing" entry and not through m_dialogs.
    m_reachability.reachable = false;
    create();
    EXPECT_TRUE(m_server.requests(kClipRoute).empty());
    EXPECT_EQ(m_log->entries(), QStringList({"busy on", "network missing", "busy off"}));
    EXPECT_TRUE(m_dialogs.shown.isEmpty());
}

TEST_F(ClipCreatorTest, TurkishTextsInTheDialog) {
    // Both choices are refused locally, so every text comes from the app and none from the
    // service.
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    setDayRecord(recordedDay());
    const struct {
        QTime start, end;
        QString shown;
    } cases[] = {
        {QTime(10, 0), QTime(10, 0), "Uyarı: Başlangıç saati bitiş saatinden önce olmalıdır. [Tamam]"},
        {QTime(8, 0), QTime(11, 1), "Uyarı: Klip süresi en fazla 3 saat uzunluğunda olabilir! [Tamam]"},
    };
    for (const auto& c : cases) {
        m_dialogs.shown.clear();
        choose(c.start, c.end);
        create();
        EXPECT_EQ(m_dialogs.shown, QStringList{c.shown});
    }
}

TEST_F(ClipCreatorTest, AViewClosedDuringTheRequestShowsNothing) {
    setDayRecord(recordedDay());
    choose(QTime(8, 0), QTime(9, 0));
    test::HeldAnswer held(json({{"success", true}, {"message", "late"}}));
    m_server.on(kClipRoute, held.handler());
    // Not awaited, since the answer is released only further down and waiting here would never
    // end.
    auto pending = m_creator->createNewClip();
    // The request must have reached the server before the creator is destroyed, or the close would
    // not fall in the middle of it.
    MEROVA_TRY_VERIFY(held.arrived(), 5000);
    m_creator.reset();
    held.release();
    // The condition is never true, so this runs for the full 300 ms and gives the late answer time
    // to arrive.
    test::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(m_dialogs.shown.isEmpty());
    // The log outlives the creator, and the busy state must have been ended even though its owner
    // is gone.
    EXPECT_TRUE(m_log->busyBalanced());
}

TEST_F(ClipCreatorTest, TimesShowHoursAndMinutesOnly) {
    EXPECT_EQ(m_creator->startTimeText(), "00:00");
    EXPECT_EQ(m_creator->endTimeText(), "00:00");
    m_creator->setClipStartTime(QTime(7, 5, 42));
    m_creator->setClipEndTime(QTime(23, 59, 59));
    // Seconds are dropped, not rounded: 07:05:42 is kept as 7 h 5 min, and 23:59:59 shows as
    // 23:59.
    EXPECT_EQ(m_creator->clipStartTime(), 7h + 5min);
    EXPECT_EQ(m_creator->startTimeText(), "07:05");
    EXPECT_EQ(m_creator->endTimeText(), "23:59");
    EXPECT_EQ(padValue(0), "00");
    EXPECT_EQ(padValue(9), "09");
    EXPECT_EQ(padValue(10), "10");
    // Two digits are a minimum width, so longer numbers are not cut.
    EXPECT_EQ(padValue(180), "180");
}

TEST_F(ClipCreatorTest, DateFollowsTheViewUntilChosenThenMovesTheDisplayedDay) {
    EXPECT_EQ(m_creator->clipDate(), QDateTime(kOpened.date(), QTime(0, 0)));
    // The handler runs on the server's thread and may outlast this function, hence an atomic flag
    // that both sides own.
    auto askedForTheDay = std::make_shared<std::atomic<bool>>(false);
    m_server.on(kRangesRoute, [askedForTheDay](const httplib::Request& request) {
        // Only a request for the chosen day counts, so a load of the day shown at first cannot
        // satisfy the wait below.
        if (request.get_param_value("dateFrom") == "25122024")
            *askedForTheDay = true;
        return json({{"success", true}, {"model", {{"ranges", nlohmann::json::array()}}}});
    });
    QSignalSpy changed(m_creator.get(), &ScreenState::changed);
    m_creator->setClipDate(QDateTime(kDay, QTime(0, 0)));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_creator->dateText(), "12.25.2024");
    EXPECT_EQ(m_camera->selectedDvrDay().date(), kDay);
    MEROVA_TRY_VERIFY(askedForTheDay->load(), 5000);
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The text follows the current locale at the time of the call, with no new choice needed.
    EXPECT_EQ(m_creator->dateText(), "25.12.2024");
}

} // namespace
} // namespace merova

// Readable texts in the failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// These macros matter when Qt is built inside a namespace: PrintTo must then lie in it beside
// QString for argument-dependent lookup to find it.
QT_END_NAMESPACE

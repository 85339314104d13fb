// A whole session of the client's ApiService against merova-sim over real HTTP.

#include "sim_client_fixture.h"

#include "helpers/secure_storage_helper.h"
#include "services/api_service.h"
#include "utilities/app_constants.h"

#include "support/await_task.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace merova {
namespace {

// The record an operation gave; nothing when it gave none (a wait that runs out fails the test).
template <class R> std::optional<R> record(QCoro::Task<std::optional<R>> task) {
    // The result is doubly optional: the outer layer is empty when the wait ran out, the inner one
    // when the operation finished without a record.
    auto result = test::awaitTask(std::move(task));
    if (!result || !*result)
        return std::nullopt;
    return std::move(**result);
}

class SimSessionTest : public test::SimClientTest {
protected:
    void SetUp() override {
        SimClientTest::SetUp();
        // A fatal failure inside a helper only leaves that helper, so the macro is needed to end
        // SetUp here as well.
        ASSERT_NO_FATAL_FAILURE(startService({QStringLiteral("--clip-ready-delay"), QStringLiteral("1")}));
        AppConstants::languageCode = QStringLiteral("en");
    }

    ApiService m_api;
};

// The steps form one chain: the token, the camera id and the recorded range found early are inputs
// to later calls. ASSERT guards values that are dereferenced afterwards, while EXPECT lets the
// session go on.
TEST_F(SimSessionTest, ApiServiceRunsAWholeSession) {
    // Without a token the service refuses, and the client gives no record.
    EXPECT_FALSE(record(m_api.getCategories(1000)));
    // Unlike the call without a token, a wrong password still yields a record, with success set to
    // false.
    const auto wrong = record(m_api.login(QString::fromLatin1(test::kDemoEmail), QStringLiteral("wrong")));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->success, false);

    const auto login =
        record(m_api.login(QString::fromLatin1(test::kDemoEmail), QString::fromLatin1(test::kDemoPassword)));
    ASSERT_TRUE(login && login->success == true && login->model && login->model->token);
    // No later call takes the token as an argument, so it has to be stored before the next
    // request.
    SecureStorageHelper::saveValue(StoreKeys::userToken, *login->model->token);

    const auto terms = record(m_api.getKvkkText());
    ASSERT_TRUE(terms && terms->model);
    EXPECT_TRUE(terms->model->value->contains(QStringLiteral("<p>")));

    const auto categories = record(m_api.getCategories(1000));
    ASSERT_TRUE(categories && categories->success == true && categories->model &&
                !categories->model->isEmpty());
    // Category "0" is expected to cover more than the first category, so the comparison below
    // needs at least one camera outside it.
    const auto all = record(m_api.getStreams(1000, QStringLiteral("0")));
    const auto first = record(m_api.getStreams(1000, *categories->model->first().id));
    ASSERT_TRUE(all && all->model && first && first->model && !first->model->isEmpty());
    EXPECT_LT(first->model->size(), all->model->size());

    // The first camera of the first category that records.
    std::optional<QString> id;
    // Statuses 4 and 8 are taken to mean recording, which the isRecording check below confirms for
    // the chosen camera. With no match, id stays empty and the assertion stops the test before it
    // is dereferenced.
    for (const auto& camera : *first->model) {
        if (camera.status == 4 || camera.status == 8) {
            id = camera.id;
            break;
        }
    }
    ASSERT_TRUE(id);
    const auto camera = record(m_api.getSingleStream(*id));
    ASSERT_TRUE(camera && camera->model && camera->model->liveStream);
    EXPECT_EQ(camera->model->liveStream->isRecording, true);

    const auto total = record(m_api.getSingleStreamDvrRecordDates(*id));
    // An empty optional compares less than any value, so a missing bound fails here and the
    // dereferences of "to" below are sound.
    ASSERT_TRUE(total && total->model && total->model->from > 0 && total->model->to > total->model->from);
    // fromSecsSinceEpoch gives local time, so the day asked for is the local calendar day of the
    // last recorded second.
    const QString lastDay =
        QDateTime::fromSecsSinceEpoch(*total->model->to).toString(QStringLiteral("ddMMyyyy"));
    const auto day = record(m_api.getSingleStreamDvrRanges(*id, lastDay));
    ASSERT_TRUE(day && day->model && day->model->ranges && !day->model->ranges->isEmpty());
    const auto& lastRange = day->model->ranges->last();
    // The two ends come from separate requests, so a gap of 5 seconds is allowed: with "to" at
    // 1000, a range ending at 1005 passes and 1006 fails.
    EXPECT_LE(*lastRange.from + *lastRange.duration, *total->model->to + 5);

    const auto monitoring = record(m_api.getStreamMonitoringInfo(*id));
    ASSERT_TRUE(monitoring && monitoring->model);
    EXPECT_GT(monitoring->model->bytesIn.value_or(0), 0);

    // The commands: a broadcast cannot stop while recording; stopping the recording first works.
    const auto refused = record(m_api.stopStreaming(*id));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->success, false);
    EXPECT_TRUE(refused->errorMessage && !refused->errorMessage->isEmpty());
    using Command = QCoro::Task<std::optional<GenericApiResponseModel>> (ApiService::*)(QString);
    // The order matters: recording stops before the broadcast, and the broadcast starts again
    // before recording does.
    for (const Command operation : {&ApiService::stopRecording, &ApiService::stopStreaming,
                                    &ApiService::startStreaming, &ApiService::startRecording}) {
        const auto answer = record((m_api.*operation)(*id));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->success, true) << answer->errorMessage.value_or(QString()).toStdString();
    }

    // A clip of the last ten recorded minutes, created and listed, then ready.
    const auto format = [](qint64 seconds) {
        return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("ddMMyyyyHHmm"));
    };
    // This end comes from the ranges fetched before the stop and start commands, so the clip lies
    // in footage recorded earlier.
    const qint64 end = *lastRange.from + *lastRange.duration;
    const auto clip = record(m_api.addNewClip(*id, format(end - 600), format(end)));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->success, true) << clip->errorMessage.value_or(QString()).toStdString();
    const auto clips = record(m_api.getClipList(*id));
    ASSERT_TRUE(clips && clips->model && !clips->model->isEmpty());
    // The clip request carries no seconds, so the expected end is cut to the whole minute by
    // integer division: 1000 / 60 * 60 gives 960. The new clip must be last in the list.
    EXPECT_EQ(clips->model->last().clipEndTime,
              QDateTime::fromSecsSinceEpoch(end / 60 * 60).toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    EXPECT_EQ(clips->model->last().status, 1);
}

} // namespace
} // namespace merova

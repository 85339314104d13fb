#pragma once

#include "services/i_api_service.h"

namespace merova {

// The client of the camera service's REST interface. It holds no state: every operation builds its
// own request from AppConstants::baseUrl, the stored token and AppConstants::languageCode read at
// its start, and runs on its own network access manager.
class ApiService final : public IApiService {
public:
    QCoro::Task<std::optional<UserLoginResponseModel>> login(QString email, QString password) override;
    QCoro::Task<std::optional<CategoryResponseModel>> getCategories(int perPage) override;
    QCoro::Task<std::optional<StreamListResponseModel>> getStreams(int perPage, QString categoryId) override;
    QCoro::Task<std::optional<StreamResponseModel>> getSingleStream(QString streamId) override;
    QCoro::Task<std::optional<DvrDailyResponseModel>> getSingleStreamDvrRanges(QString streamId,
                                                                               QString day) override;
    QCoro::Task<std::optional<StreamDvrTotalRangeModel>>
    getSingleStreamDvrRecordDates(QString streamId) override;
    QCoro::Task<std::optional<StreamMonitoringInfoModel>> getStreamMonitoringInfo(QString streamId) override;
    QCoro::Task<std::optional<StreamClipListResponseModel>> getClipList(QString streamId) override;
    QCoro::Task<std::optional<AddNewClipResponseModel>> addNewClip(QString streamId, QString start,
                                                                   QString end) override;
    QCoro::Task<std::optional<GenericApiResponseModel>> startRecording(QString streamId) override;
    QCoro::Task<std::optional<GenericApiResponseModel>> stopRecording(QString streamId) override;
    QCoro::Task<std::optional<GenericApiResponseModel>> startStreaming(QString streamId) override;
    QCoro::Task<std::optional<GenericApiResponseModel>> stopStreaming(QString streamId) override;
    QCoro::Task<std::optional<KvkkResponseModel>> getKvkkText() override;

private:
    // The recording and broadcast commands: a PUT on the camera's path, answered by the envelope alone.
    static QCoro::Task<std::optional<GenericApiResponseModel>> command(const char* operation, QString path,
                                                                       QString streamId);
};

} // namespace merova

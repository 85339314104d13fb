#pragma once

#include "services/i_api_service.h"
#include "services/service_request.h"

#include <chrono>

namespace merova {

// The client of the camera service's REST interface. It holds no state between operations: every
// operation builds its own request from AppConstants::baseUrl, the stored token and
// AppConstants::languageCode read at its start. The requests of one thread share its service network
// (connections are reused; no cookie or cached answer is).
class ApiService final : public IApiService {
public:
    // transferTimeout: how long a request may stay without a byte moving before it counts as failed.
    explicit ApiService(std::chrono::milliseconds transferTimeout = kServiceTransferTimeout)
        : m_transferTimeout(transferTimeout) {}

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
    // Sends the request with this client's time limit and reads the answer into the record.
    template <class Record> QCoro::Task<std::optional<Record>> fetch(ServiceRequest request) const;
    // The recording and broadcast commands: a PUT on the camera's path, answered by the envelope alone.
    QCoro::Task<std::optional<GenericApiResponseModel>> command(const char* operation, QString path,
                                                                QString streamId) const;

    std::chrono::milliseconds m_transferTimeout;
};

} // namespace merova

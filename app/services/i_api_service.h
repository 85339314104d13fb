#pragma once

#include "models/http/get/add_new_clip_response_model.h"
#include "models/http/get/category_response_model.h"
#include "models/http/get/dvr_daily_response_model.h"
#include "models/http/get/generic_api_response_model.h"
#include "models/http/get/kvkk_response_model.h"
#include "models/http/get/stream_clip_list_response_model.h"
#include "models/http/get/stream_dvr_total_range_model.h"
#include "models/http/get/stream_list_response_model.h"
#include "models/http/get/stream_monitoring_info_model.h"
#include "models/http/get/stream_response_model.h"
#include "models/http/get/user_login_response_model.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace merova {

// The operations of the camera service. Each gives the answer's record, or nothing on any failure
// (transport, status outside 200-299, a body that is no JSON object, an unreadable record).
// Arguments are taken by value: the operations are coroutines and outlive their callers' temporaries.
class IApiService {
public:
    virtual ~IApiService() = default;

    virtual QCoro::Task<std::optional<UserLoginResponseModel>> login(QString email, QString password) = 0;
    virtual QCoro::Task<std::optional<CategoryResponseModel>> getCategories(int perPage) = 0;
    // An empty category id or "0" asks for every camera of the account.
    virtual QCoro::Task<std::optional<StreamListResponseModel>> getStreams(int perPage,
                                                                           QString categoryId) = 0;
    virtual QCoro::Task<std::optional<StreamResponseModel>> getSingleStream(QString streamId) = 0;
    // day: "ddMMyyyy".
    virtual QCoro::Task<std::optional<DvrDailyResponseModel>> getSingleStreamDvrRanges(QString streamId,
                                                                                       QString day) = 0;
    virtual QCoro::Task<std::optional<StreamDvrTotalRangeModel>>
    getSingleStreamDvrRecordDates(QString streamId) = 0;
    virtual QCoro::Task<std::optional<StreamMonitoringInfoModel>>
    getStreamMonitoringInfo(QString streamId) = 0;
    virtual QCoro::Task<std::optional<StreamClipListResponseModel>> getClipList(QString streamId) = 0;
    // start, end: local "ddMMyyyyHHmm".
    virtual QCoro::Task<std::optional<AddNewClipResponseModel>> addNewClip(QString streamId, QString start,
                                                                           QString end) = 0;
    virtual QCoro::Task<std::optional<GenericApiResponseModel>> startRecording(QString streamId) = 0;
    virtual QCoro::Task<std::optional<GenericApiResponseModel>> stopRecording(QString streamId) = 0;
    virtual QCoro::Task<std::optional<GenericApiResponseModel>> startStreaming(QString streamId) = 0;
    virtual QCoro::Task<std::optional<GenericApiResponseModel>> stopStreaming(QString streamId) = 0;
    virtual QCoro::Task<std::optional<KvkkResponseModel>> getKvkkText() = 0;
};

} // namespace merova

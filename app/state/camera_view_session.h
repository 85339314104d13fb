#pragma once

#include "models/http/get/dvr_daily_response_model.h"
#include "models/http/get/stream_clip_list_response_model.h"
#include "models/http/get/stream_dvr_total_range_model.h"
#include "models/http/get/stream_monitoring_info_model.h"
#include "models/http/get/stream_response_model.h"

#include <QString>

#include <optional>

namespace merova {

// What the camera view shows, held once per run: only one camera view exists at a time, and each
// one resets it when it opens. A record is stored only when its answer said "success" true, so a
// stored record always has it. What plays (live or recorded, playing, the rate) is the view's
// playback session's.
struct CameraViewSession {
    std::optional<DvrDailyResponseModel> dvrDailyResponse;
    std::optional<StreamDvrTotalRangeModel> dvrTotalRange;
    std::optional<StreamMonitoringInfoModel> monitoringInfo;
    std::optional<StreamClipListResponseModel> clipList;
    std::optional<StreamResponseModel> streamResponse;
    bool isBroadcastActive = false;
    bool isRecordingActive = false;
    QString videoResolution = QStringLiteral("-");
    bool isInfoPanelOpen = false;
    bool isClipCreatorOpen = false;
    bool isClipListOpen = false;

    void reset() { *this = CameraViewSession(); }
    // The camera record's live stream, when there is one.
    const StreamResponseModel::LiveStream* liveStream() const {
        if (!streamResponse || !streamResponse->model || !streamResponse->model->liveStream)
            return nullptr;
        return &*streamResponse->model->liveStream;
    }
};

} // namespace merova

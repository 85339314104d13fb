/*
 * Feeds each libFuzzer input to checkRecords for the daily DVR, total range, clip list and new
 * clip models, one after the other on the same bytes.
 */
#include "fuzz_records.h"

#include "models/http/get/add_new_clip_response_model.h"
#include "models/http/get/dvr_daily_response_model.h"
#include "models/http/get/stream_clip_list_response_model.h"
#include "models/http/get/stream_dvr_total_range_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    return fuzz::checkRecords<DvrDailyResponseModel, StreamDvrTotalRangeModel, StreamClipListResponseModel,
                              AddNewClipResponseModel>(data, size);
}

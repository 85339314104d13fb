/*
 * Feeds each libFuzzer input to checkRecords for the stream list, single stream and monitoring
 * models; the result is 0 unless a failed comparison aborts first.
 */
#include "fuzz_records.h"

#include "models/http/get/stream_list_response_model.h"
#include "models/http/get/stream_monitoring_info_model.h"
#include "models/http/get/stream_response_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    return fuzz::checkRecords<StreamListResponseModel, StreamResponseModel, StreamMonitoringInfoModel>(data,
                                                                                                       size);
}

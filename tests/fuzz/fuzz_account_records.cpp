/*
 * Feeds each libFuzzer input to checkRecords for the login, category, KVKK and generic response
 * models; a broken round trip aborts, which the fuzzer reports.
 */
#include "fuzz_records.h"

#include "models/http/get/category_response_model.h"
#include "models/http/get/generic_api_response_model.h"
#include "models/http/get/kvkk_response_model.h"
#include "models/http/get/user_login_response_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    return fuzz::checkRecords<UserLoginResponseModel, CategoryResponseModel, KvkkResponseModel,
                              GenericApiResponseModel>(data, size);
}

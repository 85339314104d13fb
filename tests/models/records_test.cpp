/*
 * Checks that the JSON records of the HTTP answers are read strictly and written back with a fixed
 * key order. Most checks are tables: a row pairs an input with a function pointer to decodeAs for
 * one record type, and a shared test body runs fromJson, then toJson, and compares the result with
 * the row. Further tables feed single integer literals and whole fixture files through the same
 * read and write steps. The remaining tests look at the members directly, since a comparison of
 * JSON alone would not show which member a value landed in. The fixture tests find their files
 * through the environment variable MEROVA_SOURCE_DIR.
 */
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
#include "models/http/post/stream_clip_add_request_model.h"

#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>

namespace merova {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Reads text as record R and writes it back; nullopt when the record is unreadable.
using Decoder = std::optional<OrderedJson> (*)(const Json&);

// Gives every record type the same function signature, so that one table can hold rows for
// different records. It goes through the record and back, which means that whatever the record
// does not keep is gone from the result.
template <class R> std::optional<OrderedJson> decodeAs(const Json& json) {
    const auto record = R::fromJson(json);
    // An unreadable input ends here as nullopt, so a caller can tell it from a record that was
    // read but has no field set.
    if (!record)
        return std::nullopt;
    return record->toJson();
}

// Parses without exceptions: with the last argument false, the library returns a discarded value
// for bad syntax. The check then reports the text but does not stop the test, and the discarded
// value is still returned. A rejection expected by a table is therefore meant to come from the
// record, not from broken JSON in the row.
Json parse(const std::string& text) {
    auto json = Json::parse(text, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << text;
    return json;
}

// One row of the decoding tables. The same type serves both outcomes, and the content of written
// decides which one is expected.
struct DecodeCase {
    // Shown by PrintTo when a test reports its parameter. It is not part of the test's own name,
    // which is why it may hold spaces and punctuation.
    const char* name;
    // Picks the record type for the row, for example &decodeAs<KvkkResponseModel>.
    Decoder decode;
    std::string input;
    // The record written back, key order included; empty when the input must be unreadable.
    std::string written;
};

// GoogleTest finds this overload by the argument's namespace and uses it to print the parameter.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Runs one row. The input has to be valid JSON in either case, because parse reports a syntax
// error as a failure of its own.
TEST_P(RecordDecoding, ReadsStrictlyAndWritesInTableOrder) {
    const auto& c = GetParam();
    // One call covers both reading and writing, so a wrong result here can come from either
    // fromJson or toJson.
    const auto written = c.decode(parse(c.input));
    if (c.written.empty()) {
        // The message is evaluated only when the check fails, which is exactly when written holds
        // a value, so the dereference never meets an empty optional.
        EXPECT_FALSE(written.has_value()) << "read: " << written->dump();
        return;
    }
    // Has to be the fatal form, because the comparison after it dereferences written.
    ASSERT_TRUE(written.has_value()) << "unreadable: " << c.input;
    // ordered_json compares objects key by key in order.
    EXPECT_EQ(*written, OrderedJson::parse(c.written)) << written->dump();
}

// The pieces envelopeNull and pagingNull carry no braces, so that obj can join them with others
// into one object. Their key order matters, since the expected text is compared in order.
constexpr const char* envelopeNull = R"("message":null,"success":null,"errorMessage":null)";
constexpr const char* pagingNull = R"("pageSize":null,"pageNumber":null,"itemsCount":null,"pageCount":null)";

// Joins ready-made members into one JSON object. The parts are pasted as they are, without quoting
// or checking. For example, the parts "a":1 and "b":2 give {"a":1,"b":2}, and an empty list gives
// {}.
std::string obj(std::initializer_list<std::string> parts) {
    std::string out = "{";
    // The text starts as a lone brace of length 1, so the first part gets no comma and the later
    // ones do. This relies on the first part not being empty.
    for (const auto& part : parts)
        out += (out.size() > 1 ? "," : "") + part;
    return out + "}";
}

// What an empty category object is written as: all nine keys, each null. It is a std::string
// rather than a literal because a row below joins it to other text with the plus operator.
const std::string categoryNull =
    R"({"id":null,"parentId":null,"status":null,"recordUserId":null,"updateUserId":null,"name":null,)"
    R"("connectingCameras":null,"recordDate":null,"updateDate":null})";

// Rules for the outer object. Absent message, success and errorMessage come back as null, and
// unknown keys are dropped. A category answer without a list leaves the model key out, while an
// empty array stays an empty array, so the two remain distinguishable. Nothing is converted: the
// text "true" or the number 1 for success makes the whole answer unreadable, as does a top level
// that is not an object.
INSTANTIATE_TEST_SUITE_P(
    Envelope, RecordDecoding,
    ::testing::Values(
        DecodeCase{"success only: no list, no paging", &decodeAs<CategoryResponseModel>,
                   R"({"success":true})",
                   obj({R"("message":null,"success":true,"errorMessage":null)", pagingNull})},
        DecodeCase{"empty array gives an empty list", &decodeAs<CategoryResponseModel>,
                   R"({"success":true,"model":[]})",
                   obj({R"("message":null,"success":true,"errorMessage":null,"model":[])", pagingNull})},
        DecodeCase{"success as text", &decodeAs<CategoryResponseModel>, R"({"success":"true"})", ""},
        DecodeCase{"success as number", &decodeAs<GenericApiResponseModel>, R"({"success":1})", ""},
        DecodeCase{"message as number", &decodeAs<GenericApiResponseModel>, R"({"message":5})", ""},
        DecodeCase{"errorMessage as object", &decodeAs<GenericApiResponseModel>, R"({"errorMessage":{}})",
                   ""},
        DecodeCase{"failure answer", &decodeAs<GenericApiResponseModel>,
                   R"({"success":false,"errorMessage":"x"})",
                   R"({"message":null,"success":false,"errorMessage":"x"})"},
        DecodeCase{"nulls and unknown keys", &decodeAs<GenericApiResponseModel>,
                   R"({"message":null,"other":[1,{"a":2}],"success":null})", obj({envelopeNull})},
        DecodeCase{"generic ignores any model", &decodeAs<GenericApiResponseModel>,
                   R"({"success":true,"model":[1,"two",{"x":null}]})",
                   R"({"message":null,"success":true,"errorMessage":null})"},
        DecodeCase{"kvkk without model writes three keys", &decodeAs<KvkkResponseModel>, R"({"message":"m"})",
                   R"({"message":"m","success":null,"errorMessage":null})"},
        DecodeCase{"paging as text", &decodeAs<CategoryResponseModel>, R"({"pageSize":"1000"})", ""},
        DecodeCase{"top level array", &decodeAs<GenericApiResponseModel>, R"([{"success":true}])", ""},
        DecodeCase{"top level string", &decodeAs<GenericApiResponseModel>, R"("success")", ""},
        DecodeCase{"top level null", &decodeAs<GenericApiResponseModel>, "null", ""}));

// Rules for nested objects and lists. One bad element spoils the entire answer: with the ids "6"
// and 7, the first is fine but the second is a number, so nothing is returned. An empty element {}
// is valid and is written with all its keys null. The photo key must match letter for letter; the
// two similar spellings count as unknown keys, so the value stays null instead of causing a
// rejection.
INSTANTIATE_TEST_SUITE_P(
    AccountAndCatalog, RecordDecoding,
    ::testing::Values(
        DecodeCase{
            "login model with only a token", &decodeAs<UserLoginResponseModel>, R"({"model":{"token":"t"}})",
            obj({envelopeNull, R"("model":{"userId":null,"firstName":null,"lastName":null,"token":"t",)"
                               R"("userProfilPhotoPath":null})"})},
        DecodeCase{
            "photo only under its exact key", &decodeAs<UserLoginResponseModel>,
            R"({"model":{"userProfilePhotoPath":"a","UserProfilPhotoPath":"b"}})",
            obj({envelopeNull, R"("model":{"userId":null,"firstName":null,"lastName":null,"token":null,)"
                               R"("userProfilPhotoPath":null})"})},
        DecodeCase{"login model as array", &decodeAs<UserLoginResponseModel>, R"({"model":[]})", ""},
        DecodeCase{"category id as number", &decodeAs<CategoryResponseModel>,
                   R"({"success":true,"model":[{"id":"6"},{"id":7}]})", ""},
        DecodeCase{"category list element not an object", &decodeAs<CategoryResponseModel>,
                   R"({"model":[{"id":"6"},null]})", ""},
        DecodeCase{"category list as object", &decodeAs<CategoryResponseModel>, R"({"model":{}})", ""},
        DecodeCase{
            "category keys keep table order", &decodeAs<CategoryResponseModel>,
            R"({"model":[{"updateDate":"u","name":"n","id":"1"},{}]})",
            obj({envelopeNull,
                 R"("model":[{"id":"1","parentId":null,"status":null,"recordUserId":null,"updateUserId":null,)"
                 R"("name":"n","connectingCameras":null,"recordDate":null,"updateDate":"u"},)" +
                     categoryNull + "]",
                 pagingNull})},
        DecodeCase{"kvkk value as number", &decodeAs<KvkkResponseModel>, R"({"model":{"value":1}})", ""}));

// Type rules that are easy to mix up. categoryId is text in the camera but an integer inside
// liveStream, so 5 fails in the first and "5" in the second. Integer fields refuse 2.0 although it
// is a whole number. For locationTitle text, even empty text, false and an object are all refused,
// while the RealField test shows that null is accepted. A figure of 0 is kept as 0 and not turned
// into null.
INSTANTIATE_TEST_SUITE_P(
    Stream, RecordDecoding,
    ::testing::Values(
        DecodeCase{"locationTitle text", &decodeAs<StreamResponseModel>,
                   R"({"model":{"locationTitle":"Ev"}})", ""},
        DecodeCase{"locationTitle empty text", &decodeAs<StreamResponseModel>,
                   R"({"model":{"locationTitle":""}})", ""},
        DecodeCase{"locationTitle false", &decodeAs<StreamResponseModel>,
                   R"({"model":{"locationTitle":false}})", ""},
        DecodeCase{"locationTitle object", &decodeAs<StreamResponseModel>,
                   R"({"model":{"locationTitle":{}}})", ""},
        DecodeCase{"camera categoryId as number", &decodeAs<StreamResponseModel>,
                   R"({"model":{"categoryId":5}})", ""},
        DecodeCase{"liveStream categoryId as text", &decodeAs<StreamResponseModel>,
                   R"({"model":{"liveStream":{"categoryId":"5"}}})", ""},
        DecodeCase{"liveStream as array", &decodeAs<StreamResponseModel>, R"({"model":{"liveStream":[]}})",
                   ""},
        DecodeCase{"one subscription with a wrong type", &decodeAs<StreamResponseModel>,
                   R"({"model":{"subscriptionDetails":[{"type":1},{"type":"1"}]}})", ""},
        DecodeCase{"latitude as text", &decodeAs<StreamResponseModel>, R"({"model":{"latitude":"41"}})", ""},
        DecodeCase{"longitude as boolean", &decodeAs<StreamResponseModel>, R"({"model":{"longitude":true}})",
                   ""},
        DecodeCase{"camera status as real", &decodeAs<StreamListResponseModel>,
                   R"({"model":[{"status":2.0}]})", ""},
        DecodeCase{"camera subscription flag as number", &decodeAs<StreamListResponseModel>,
                   R"({"model":[{"hasStreamSubscription":1}]})", ""},
        DecodeCase{"monitoring bytesIn as text", &decodeAs<StreamMonitoringInfoModel>,
                   R"({"model":{"bytesIn":"100"}})", ""},
        DecodeCase{"monitoring figures", &decodeAs<StreamMonitoringInfoModel>,
                   R"({"model":{"totalConnections":3,"bytesIn":0}})",
                   obj({envelopeNull,
                        R"("model":{"name":null,"bytesIn":0,"bytesOut":null,"totalConnections":3})"})}));

// Absent ranges are left out of the output, but an empty list is written as []. The total range
// writes to before from, whatever the order in the input. The clip creation answer accepts its
// model only as null or absent and writes null for both, so {}, "" and 0 are refused there. In the
// list of ranges, a single 86400.5 makes the whole day unreadable.
INSTANTIATE_TEST_SUITE_P(
    DvrAndClips, RecordDecoding,
    ::testing::Values(
        DecodeCase{
            "day with empty ranges", &decodeAs<DvrDailyResponseModel>, R"({"model":{"ranges":[]}})",
            obj({envelopeNull,
                 R"("model":{"streamId":null,"recordStartDate":null,"recordEndDate":null,"ranges":[]})"})},
        DecodeCase{
            "day without ranges", &decodeAs<DvrDailyResponseModel>, R"({"model":{}})",
            obj({envelopeNull, R"("model":{"streamId":null,"recordStartDate":null,"recordEndDate":null})"})},
        DecodeCase{"range from as real", &decodeAs<DvrDailyResponseModel>,
                   R"({"model":{"ranges":[{"from":86400,"duration":60},{"from":86400.5,"duration":60}]}})",
                   ""},
        DecodeCase{"ranges as object", &decodeAs<DvrDailyResponseModel>, R"({"model":{"ranges":{}}})", ""},
        DecodeCase{"total range writes to before from", &decodeAs<StreamDvrTotalRangeModel>,
                   R"({"model":{"from":1,"to":2}})", obj({envelopeNull, R"("model":{"to":2,"from":1})"})},
        DecodeCase{"clip creation with null model", &decodeAs<AddNewClipResponseModel>,
                   R"({"success":true,"message":"m","model":null})",
                   R"({"message":"m","success":true,"errorMessage":null,"model":null})"},
        DecodeCase{"clip creation without model still writes it", &decodeAs<AddNewClipResponseModel>, "{}",
                   obj({envelopeNull, R"("model":null)"})},
        DecodeCase{"clip creation with object model", &decodeAs<AddNewClipResponseModel>,
                   R"({"success":true,"message":"m","model":{}})", ""},
        DecodeCase{"clip creation with text model", &decodeAs<AddNewClipResponseModel>, R"({"model":""})",
                   ""},
        DecodeCase{"clip creation with zero model", &decodeAs<AddNewClipResponseModel>, R"({"model":0})", ""},
        DecodeCase{"clip status as text", &decodeAs<StreamClipListResponseModel>,
                   R"({"model":[{"status":"3"}]})", ""},
        DecodeCase{"clip time as number", &decodeAs<StreamClipListResponseModel>,
                   R"({"model":[{"clipStartTime":202403051000}]})", ""}));

// Integers: only JSON integers that fit in 64 signed bits; no conversion from anything else.
struct IntegerCase {
    // Raw JSON source, not a C++ value, so that the notation itself is tested: 5, 5.0 and 5e0 are
    // different inputs here. The quoted row carries its own quotation marks.
    const char* literal;
    // What the member must hold after reading, compared exactly.
    std::optional<qint64> value; // nullopt: unreadable
};

// Prints the literal, which identifies the row better than its index.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.literal;
}

class IntegerField : public ::testing::TestWithParam<IntegerCase> {};

// Sends one literal through the to field of the total range, which stands in for integer fields in
// general, and then repeats the reading on the written text.
TEST_P(IntegerField, ReadsExactlyOrRejects) {
    const auto& c = GetParam();
    // The literal is spliced into the text, so 86400 becomes {"model":{"to":86400}}. Since every
    // row is valid JSON, a rejection is the record's decision.
    const auto record =
        StreamDvrTotalRangeModel::fromJson(parse(std::string(R"({"model":{"to":)") + c.literal + "}}"));
    // For a rejected literal the whole record must be unreadable; a record with an unset to would
    // not be enough.
    if (!c.value) {
        EXPECT_FALSE(record.has_value());
        return;
    }
    ASSERT_TRUE(record.has_value());
    // Guards the dereferences of model that follow.
    ASSERT_TRUE(record->model.has_value());
    EXPECT_EQ(record->model->to, c.value);
    // Written back unchanged, and read back to the same value.
    const auto again = StreamDvrTotalRangeModel::fromJson(Json::parse(record->toJson().dump()));
    // Going through dump and parse covers the number's text form as well. A large value that was
    // rounded on the way out would show up here.
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->model->to, c.value);
}

// The accepted rows include both ends of the signed 64-bit range, and one step beyond either end
// is refused. 9007199254740993 is 2 to the power 53 plus 1, which a double cannot hold, so a
// detour through floating point would return 9007199254740992 and fail. 5.0, 5e0 and 5E2 are whole
// numbers in value, but the library parses them as reals, so they are refused too.
INSTANTIATE_TEST_SUITE_P(
    Literals, IntegerField,
    ::testing::Values(
        IntegerCase{"0", 0}, IntegerCase{"-0", 0}, IntegerCase{"86400", 86400}, IntegerCase{"-1", -1},
        IntegerCase{"9223372036854775807", std::numeric_limits<qint64>::max()},
        IntegerCase{"-9223372036854775808", std::numeric_limits<qint64>::min()},
        IntegerCase{"9007199254740993", Q_INT64_C(9007199254740993)},
        IntegerCase{"9223372036854775808", std::nullopt}, IntegerCase{"18446744073709551615", std::nullopt},
        IntegerCase{"18446744073709551616", std::nullopt}, IntegerCase{"-9223372036854775809", std::nullopt},
        IntegerCase{"5.0", std::nullopt}, IntegerCase{"5e0", std::nullopt}, IntegerCase{"5E2", std::nullopt},
        IntegerCase{"0.5", std::nullopt}, IntegerCase{"\"5\"", std::nullopt},
        IntegerCase{"true", std::nullopt}, IntegerCase{"[5]", std::nullopt},
        IntegerCase{"{}", std::nullopt}));

// Coordinates are looser than integer fields: 41 is a JSON integer and is still read, as 41.0. The
// same input shows that a null locationTitle does not make the record unreadable.
TEST(RealField, AcceptsAnyJsonNumber) {
    const auto record = StreamResponseModel::fromJson(
        parse(R"({"model":{"latitude":41,"longitude":-28.975,"locationTitle":null}})"));
    // The left side is tested first, so model is looked at only when a record was read.
    ASSERT_TRUE(record && record->model);
    EXPECT_EQ(record->model->latitude, 41.0);
    EXPECT_EQ(record->model->longitude, -28.975);
    const auto written = record->toJson();
    // On a const JSON value the index operator requires the key to exist, so this relies on
    // locationTitle being written as null and not left out.
    EXPECT_TRUE(written["model"]["locationTitle"].is_null());
    // Asks for a double on purpose, so the check holds whether the number is stored as 41 or 41.0.
    EXPECT_EQ(written["model"]["latitude"].get<double>(), 41.0);
}

// Follows one text from UTF-8 to QString and back. The JSON value is built in memory and not
// parsed from source, so this is about the character conversion alone.
TEST(TextField, KeepsUnicodeAndEscapes) {
    // The four escaped bytes are one character outside the basic plane. It takes two UTF-16 units
    // in a QString, so a conversion that handled units one by one would damage it.
    const auto text = std::string("Bahçe \xF0\x9F\x98\x80 \"q\" \\ \n");
    // The nested braces make objects, because the library treats a list of pairs that start with a
    // string as an object. The result is {"model":{"name":...}}.
    Json input = {{"model", {{"name", text}}}};
    const auto record = StreamMonitoringInfoModel::fromJson(input);
    ASSERT_TRUE(record && record->model);
    EXPECT_EQ(record->model->name, QString::fromUtf8(text.c_str()));
    EXPECT_EQ(record->toJson()["model"]["name"].get<std::string>(), text);
}

// Looks at the members themselves. Two fields swapped in both reading and writing would still give
// the same JSON, but not these values.
TEST(RecordFields, ReadValuesLandInTheirMembers) {
    const auto day = DvrDailyResponseModel::fromJson(parse(
        R"({"success":true,"model":{"streamId":"c","ranges":[{"from":86400,"duration":60},{"duration":5}]}})"));
    // Each step depends on the one before it, and the later lines dereference all three.
    ASSERT_TRUE(day && day->model && day->model->ranges);
    EXPECT_EQ(day->success, true);
    EXPECT_EQ(day->model->streamId, QStringLiteral("c"));
    // Fatal, because the lines below index elements 0 and 1.
    ASSERT_EQ(day->model->ranges->size(), 2);
    EXPECT_EQ(day->model->ranges->at(0).from, 86400);
    EXPECT_EQ(day->model->ranges->at(0).duration, 60);
    // The second range has no from, which must stay unset and not become 0, since 0 would be a
    // valid value.
    EXPECT_FALSE(day->model->ranges->at(1).from.has_value());
    EXPECT_EQ(day->model->ranges->at(1).duration, 5);

    const auto camera = StreamResponseModel::fromJson(parse(
        R"({"model":{"categoryId":"12","liveStream":{"categoryId":12,"streamStatus":5,"isRecording":false}}})"));
    ASSERT_TRUE(camera && camera->model && camera->model->liveStream);
    // The same key holds "12" at the camera level and 12 inside liveStream, and the two must not
    // be mixed up or converted.
    EXPECT_EQ(camera->model->categoryId, QStringLiteral("12"));
    EXPECT_EQ(camera->model->liveStream->categoryId, 12);
    EXPECT_EQ(camera->model->liveStream->streamStatus, 5);
    EXPECT_EQ(camera->model->liveStream->isRecording, false);
    // A list that is absent from the input is unset, not an empty list.
    EXPECT_FALSE(camera->model->subscriptionDetails.has_value());
}

// Compares the dumped text, so the key order and the exact form of the output are fixed, not just
// the values.
TEST(ClipRequest, WritesStartThenEndAndUnsetAsNull) {
    StreamClipAddRequestModel request;
    // A request with nothing set still writes both keys.
    EXPECT_EQ(request.toJson().dump(), R"({"startDate":null,"endDate":null})");
    // The end is assigned before the start, yet startDate is expected first, so the order comes
    // from the record and not from the assignments.
    request.endDate = QStringLiteral("050320241030");
    request.startDate = QStringLiteral("050320241000");
    EXPECT_EQ(request.toJson().dump(), R"({"startDate":"050320241000","endDate":"050320241030"})");
}

// Full answers, every field set and written in table order: writing what was read gives the same
// document, and reading that again gives the same record.
struct FixtureCase {
    // Path below tests/fixtures/fuzz. It is also what PrintTo shows.
    const char* file;
    Decoder decode;
};

void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.file;
}

class RecordRoundTrip : public ::testing::TestWithParam<FixtureCase> {};

// Reads a file, writes it, and reads the result once more. The first comparison is against the
// file, the second against the first writing.
TEST_P(RecordRoundTrip, ReadWriteReadKeepsEverything) {
    // With the variable unset the path would begin at /tests, so the open check would fail and
    // print that path.
    const auto path = qEnvironmentVariable("MEROVA_SOURCE_DIR") + "/tests/fixtures/fuzz/" + GetParam().file;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const auto text = file.readAll().toStdString();
    const auto written = GetParam().decode(parse(text));
    ASSERT_TRUE(written.has_value());
    // The key order counts here too. A key that the record does not know would be lost in writing
    // and make this differ, as would a key that the file leaves out but the record writes as null.
    EXPECT_EQ(*written, OrderedJson::parse(text));
    // Starts from the written text and not from the file, so this shows that the record's own
    // output is readable and stable.
    const auto rewritten = GetParam().decode(Json::parse(written->dump()));
    ASSERT_TRUE(rewritten.has_value());
    EXPECT_EQ(rewritten->dump(), written->dump());
}

// Each file has to be paired with the record that describes it. When a record gains a field that
// is written, its file needs the key in the same position.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, RecordRoundTrip,
    ::testing::Values(FixtureCase{"account/user_login.json", &decodeAs<UserLoginResponseModel>},
                      FixtureCase{"account/categories.json", &decodeAs<CategoryResponseModel>},
                      FixtureCase{"account/kvkk.json", &decodeAs<KvkkResponseModel>},
                      FixtureCase{"account/generic.json", &decodeAs<GenericApiResponseModel>},
                      FixtureCase{"stream/stream_list.json", &decodeAs<StreamListResponseModel>},
                      FixtureCase{"stream/stream_details.json", &decodeAs<StreamResponseModel>},
                      FixtureCase{"stream/monitoring.json", &decodeAs<StreamMonitoringInfoModel>},
                      FixtureCase{"dvr_clip/dvr_daily.json", &decodeAs<DvrDailyResponseModel>},
                      FixtureCase{"dvr_clip/dvr_total.json", &decodeAs<StreamDvrTotalRangeModel>},
                      FixtureCase{"dvr_clip/clip_list.json", &decodeAs<StreamClipListResponseModel>},
                      FixtureCase{"dvr_clip/add_clip.json", &decodeAs<AddNewClipResponseModel>}));

// Compares the records with their own equality operator, where the table above compares only JSON.
TEST(RecordRoundTripEquality, RecordsCompareEqualAfterRoundTrip) {
    QFile file(qEnvironmentVariable("MEROVA_SOURCE_DIR") + "/tests/fixtures/fuzz/stream/stream_details.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto first = StreamResponseModel::fromJson(Json::parse(file.readAll().toStdString()));
    ASSERT_TRUE(first.has_value());
    // Built from the first record's output, so a value lost or altered in writing makes the two
    // records differ.
    const auto second = StreamResponseModel::fromJson(Json::parse(first->toJson().dump()));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*first, *second);
    // Rules out a trivial success in which both records are equal because the list was never read.
    ASSERT_TRUE(second->model && second->model->subscriptionDetails);
    EXPECT_EQ(second->model->subscriptionDetails->size(), 2);
    // An unset packageName must still be unset after the round trip, and not turn into empty text.
    EXPECT_FALSE(second->model->subscriptionDetails->at(1).packageName.has_value());
}

} // namespace
} // namespace merova

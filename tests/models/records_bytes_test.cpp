// Reading an answer straight from its bytes must give what reading the parsed document gives: the same
// record, or none from both.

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

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace merova {
namespace {

using Json = nlohmann::json;

// What the two decoders gave for one record type.
struct Outcome {
    // Equality of the two optionals: two refusals agree, and so do two equal records, but a record
    // never agrees with a refusal.
    bool agree = false;
    // Taken from the bytes decoder alone; when agree is true it holds for the document reader as
    // well.
    bool readable = false;
    // Both results as text, for the message of a failed check.
    std::string detail;
};

using Decoders = Outcome (*)(const std::string& bytes);

// Goes through toJson() so that a failure shows the fields of the record, which makes a difference
// between the two readers visible. A refused answer shows as "none".
template <class R> std::string describe(const std::optional<R>& record) {
    return record ? record->toJson().dump() : "none";
}

// Each instance has the same plain signature, whatever R is, so that different record types fit
// into one table of Decoders. R needs static fromJson() and fromBytes() giving comparable
// optionals, and a toJson() for the message.
template <class R> Outcome bothDecoders(const std::string& bytes) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which
    // fromJson() has to refuse. A broken body such as "{}{}" thus ends as an empty optional to
    // compare, not as an exception that ends the test.
    const auto fromDocument = R::fromJson(Json::parse(bytes, nullptr, false));
    const auto fromBytes = R::fromBytes(bytes);
    return {fromDocument == fromBytes, fromBytes.has_value(),
            "document: " + describe(fromDocument) + "\nbytes:    " + describe(fromBytes)};
}

// Walked for each BytesCase and each fixture file. A new record type belongs here as well;
// otherwise it is compared only in the cases that name it.
const Decoders everyAnswer[] = {
    &bothDecoders<UserLoginResponseModel>,    &bothDecoders<CategoryResponseModel>,
    &bothDecoders<KvkkResponseModel>,         &bothDecoders<GenericApiResponseModel>,
    &bothDecoders<StreamListResponseModel>,   &bothDecoders<StreamResponseModel>,
    &bothDecoders<StreamMonitoringInfoModel>, &bothDecoders<DvrDailyResponseModel>,
    &bothDecoders<StreamDvrTotalRangeModel>,  &bothDecoders<StreamClipListResponseModel>,
    &bothDecoders<AddNewClipResponseModel>,
};

struct BytesCase {
    const char* name;
    // A std::string and not a C string, because a body may hold a NUL byte and its length must
    // survive that.
    std::string bytes;
    // The record the case is about, and whether it reads the bytes; every other record type only has
    // to agree.
    Decoders decoders;
    // Fixes the expected result from outside. Agreement alone would also be reached by two readers
    // that both refuse everything.
    bool readable;
};

// Prints the name alone, since the bytes can be thousands of brackets long or invalid UTF-8.
void PrintTo(const BytesCase& c, std::ostream* os) {
    *os << c.name;
}

// The groups below all feed this one fixture, so each needs a prefix of its own.
class BytesDecoding : public ::testing::TestWithParam<BytesCase> {};

// Checks the record named by the case first, against a fixed expectation, then gives the same
// bytes to the whole table. A body made for one record is a useful input for the others:
// {"model":{"to":1}} puts an object where CategoryResponseModel reads a list, and both readers
// must treat that alike.
TEST_P(BytesDecoding, AgreesWithTheDocumentReader) {
    const auto& c = GetParam();
    const auto outcome = c.decoders(c.bytes);
    EXPECT_TRUE(outcome.agree) << outcome.detail;
    EXPECT_EQ(outcome.readable, c.readable) << outcome.detail;
    for (const auto decoders : everyAnswer) {
        const auto other = decoders(c.bytes);
        EXPECT_TRUE(other.agree) << other.detail;
    }
}

// nested(2) gives "[[]]". The depth must not be negative, as the cast to size_t would turn it into
// a huge length; 0 gives an empty text, which is no JSON value.
std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The parsed document keeps the last value of a repeated key, so the bytes reader must drop all
// that an earlier one left, refusals included. {"success":"yes","success":true} is read, the
// reverse order is refused. A repeated record starts afresh: after {"to":1} and then {"from":2},
// nothing of "to" may remain. A later null or {} replaces too, even where the refused value lay
// several levels down in the first record.
INSTANTIATE_TEST_SUITE_P(
    RepeatedKeys, BytesDecoding,
    ::testing::Values(
        BytesCase{"refused value then a good one", R"({"success":"yes","success":true})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"good value then a refused one", R"({"success":true,"success":"yes"})",
                  &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"last text wins", R"({"message":"a","errorMessage":"e","message":"b"})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"value then null", R"({"message":"a","message":null})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"refused record then a good one", R"({"model":{"to":"x"},"model":{"to":1}})",
                  &bothDecoders<StreamDvrTotalRangeModel>, true},
        BytesCase{"good record then null", R"({"model":{"to":1,"from":2},"model":null})",
                  &bothDecoders<StreamDvrTotalRangeModel>, true},
        BytesCase{"good record then a refused one", R"({"model":{"to":1},"model":{"from":[]}})",
                  &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"second record keeps nothing of the first", R"({"model":{"to":1},"model":{"from":2}})",
                  &bothDecoders<StreamDvrTotalRangeModel>, true},
        BytesCase{"inside a record", R"({"model":{"to":"x","to":2,"from":3,"from":null}})",
                  &bothDecoders<StreamDvrTotalRangeModel>, true},
        BytesCase{"refused list then a good one", R"({"model":[{"id":7}],"model":[{"id":"7"}]})",
                  &bothDecoders<CategoryResponseModel>, true},
        BytesCase{"good list then a refused one", R"({"model":[{"id":"7"}],"model":[{"id":7}]})",
                  &bothDecoders<CategoryResponseModel>, false},
        BytesCase{"second list replaces the first",
                  R"({"model":[{"id":"1"},{"id":"2"}],"model":[{"id":"3"}]})",
                  &bothDecoders<CategoryResponseModel>, true},
        BytesCase{"inside a list element", R"({"model":[{"status":"3","status":3},{"status":1}]})",
                  &bothDecoders<StreamClipListResponseModel>, true},
        BytesCase{
            "deep refusal replaced at the top",
            R"({"model":{"liveStream":{"categoryId":"5"},"subscriptionDetails":[{"type":"1"}]},"model":{}})",
            &bothDecoders<StreamResponseModel>, true},
        BytesCase{"null-only key given an object then null", R"({"model":{},"model":null})",
                  &bothDecoders<AddNewClipResponseModel>, true},
        BytesCase{"null-only key given null then zero", R"({"model":null,"model":0})",
                  &bothDecoders<AddNewClipResponseModel>, false},
        BytesCase{"null-only member repeated", R"({"model":{"locationTitle":"x","locationTitle":null}})",
                  &bothDecoders<StreamResponseModel>, true}));

INSTANTIATE_TEST_SUITE_P(
    UnknownKeys, BytesDecoding,
    ::testing::Values(
        BytesCase{"unknown object holding named keys",
                  R"({"extra":{"success":"no","model":[1,{"success":{}}]},"success":true})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"unknown array of every kind", R"({"x":[null,true,1,-1,1.5,"s",[],{}],"message":"m"})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"unknown key inside a record",
                  R"({"model":{"x":[{"to":"bad"}],"to":1,"y":{"from":"bad"}}})",
                  &bothDecoders<StreamDvrTotalRangeModel>, true},
        BytesCase{"unknown key inside a list element", R"({"model":[{"id":"1","meta":{"id":5,"name":[]}}]})",
                  &bothDecoders<CategoryResponseModel>, true},
        BytesCase{"key differing only in case", R"({"Success":"x","SUCCESS":1,"success":false})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"key with an escape naming a member", R"({"succ\u0065ss":true})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"key with a NUL after a member's name", R"({"success\u0000":"x"})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"unknown value nested deeply", R"({"x":)" + nested(5000) + R"(,"success":true})",
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"unknown value nested deeply, never closed", R"({"x":)" + std::string(5000, '['),
                  &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"list element an array", R"({"model":[[{"id":"1"}]]})",
                  &bothDecoders<CategoryResponseModel>, false},
        BytesCase{"list element null", R"({"model":[{"id":"1"},null]})", &bothDecoders<CategoryResponseModel>,
                  false},
        BytesCase{"list element a number after good ones", R"({"model":[{"id":"1"},{"id":"2"},3]})",
                  &bothDecoders<CategoryResponseModel>, false},
        BytesCase{"record given an array", R"({"model":{"liveStream":[{"status":1}]}})",
                  &bothDecoders<StreamResponseModel>, false},
        BytesCase{"list given an object", R"({"model":{"ranges":{"from":1}}})",
                  &bothDecoders<DvrDailyResponseModel>, false},
        BytesCase{"null-only member given an object", R"({"model":{"locationTitle":{"a":[1]}}})",
                  &bothDecoders<StreamResponseModel>, false},
        BytesCase{"scalar member given an array", R"({"message":["m"]})",
                  &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"ranges a record deep", R"({"model":{"ranges":[{"from":1,"duration":2},{"from":{}}]}})",
                  &bothDecoders<DvrDailyResponseModel>, false}));

// The text goes in unquoted, so a case controls the exact spelling of the number: totalRange("01")
// gives {"model":{"to":01}}, which is not valid JSON.
std::string totalRange(const std::string& to) {
    return R"({"model":{"to":)" + to + "}}";
}

// Like totalRange(), but for a member that holds a real number. A case that wants a string brings
// its own quotes.
std::string latitude(const std::string& value) {
    return R"({"model":{"latitude":)" + value + "}}";
}

// The integer member takes exactly the int64 range. 9223372036854775808 is refused although it
// fits the parser's unsigned type, and 18446744073709551616 no longer fits even that and becomes a
// real number. 1e2 and 1.0 are refused for their form, whole as their values are, while "-0" is an
// integer. The real member also takes integers, up to the uint64 maximum, but 1e400 overflows a
// double and makes the parse itself fail.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BytesDecoding,
    ::testing::Values(
        BytesCase{"int64 max", totalRange("9223372036854775807"), &bothDecoders<StreamDvrTotalRangeModel>,
                  true},
        BytesCase{"int64 min", totalRange("-9223372036854775808"), &bothDecoders<StreamDvrTotalRangeModel>,
                  true},
        BytesCase{"above int64 max", totalRange("9223372036854775808"),
                  &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"below int64 min", totalRange("-9223372036854775809"),
                  &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"uint64 max", totalRange("18446744073709551615"), &bothDecoders<StreamDvrTotalRangeModel>,
                  false},
        BytesCase{"above uint64 max", totalRange("18446744073709551616"),
                  &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"minus zero", totalRange("-0"), &bothDecoders<StreamDvrTotalRangeModel>, true},
        BytesCase{"exponent", totalRange("1e2"), &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"zero fraction", totalRange("1.0"), &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"leading zero", totalRange("01"), &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"plus sign", totalRange("+1"), &bothDecoders<StreamDvrTotalRangeModel>, false},
        BytesCase{"real from an integer", latitude("41"), &bothDecoders<StreamResponseModel>, true},
        BytesCase{"real from minus zero", latitude("-0.0"), &bothDecoders<StreamResponseModel>, true},
        BytesCase{"real from an exponent", latitude("1e2"), &bothDecoders<StreamResponseModel>, true},
        BytesCase{"real from uint64 max", latitude("18446744073709551615"),
                  &bothDecoders<StreamResponseModel>, true},
        BytesCase{"real from int64 min", latitude("-9223372036854775808"), &bothDecoders<StreamResponseModel>,
                  true},
        BytesCase{"real too large for a double", latitude("1e400"), &bothDecoders<StreamResponseModel>,
                  false},
        BytesCase{"real from text", latitude(R"("41.0")"), &bothDecoders<StreamResponseModel>, false}));

// The literal must bring its own quotes, which lets a case pass broken escapes or raw bytes
// unchanged.
std::string message(const std::string& literal) {
    return R"({"message":)" + literal + "}";
}

// In raw literals the backslash reaches the JSON parser; in ordinary ones C++ resolves it first.
// So R"("\t")" would be a valid escape, while "a\tb" holds a real tab and is refused. The raw
// UTF-8 literal is split before "e" because a hex escape would swallow that letter as another
// digit. Surrogates count only as a pair, and E2 82 is the start of a three-byte sequence cut
// short. The last case shows that UTF-8 is checked in skipped values too.
INSTANTIATE_TEST_SUITE_P(
    Texts, BytesDecoding,
    ::testing::Values(
        BytesCase{"escapes", message(R"("a\"b\\c\/d\b\f\n\r\t")"), &bothDecoders<GenericApiResponseModel>,
                  true},
        BytesCase{"unicode escapes", message(R"("Bah\u00e7e \u011f")"),
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"surrogate pair", message(R"("\ud83d\ude00")"), &bothDecoders<GenericApiResponseModel>,
                  true},
        BytesCase{"lone high surrogate", message(R"("\ud83d")"), &bothDecoders<GenericApiResponseModel>,
                  false},
        BytesCase{"lone low surrogate", message(R"("\ude00")"), &bothDecoders<GenericApiResponseModel>,
                  false},
        BytesCase{"raw UTF-8",
                  message("\"Bah\xC3\xA7"
                          "e \xF0\x9F\x98\x80\""),
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"NUL escape", message(R"("a\u0000b")"), &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"invalid UTF-8 byte", message("\"a\xFF\""), &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"overlong UTF-8", message("\"\xC0\xAF\""), &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"truncated UTF-8", message("\"\xE2\x82\""), &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"raw control character", message("\"a\tb\""), &bothDecoders<GenericApiResponseModel>,
                  false},
        BytesCase{"unknown escape", message(R"("\x41")"), &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"invalid UTF-8 under an unknown key", "{\"x\":\"\xFF\"}",
                  &bothDecoders<GenericApiResponseModel>, false}));

// The whole input must be one object, so an error after a complete "success" still refuses the
// answer. "{}" is enough for GenericApiResponseModel, which therefore requires no member. A UTF-8
// byte order mark is skipped, but comments and trailing commas are not accepted. The NUL case
// states its length of 4 because a std::string built from the bare literal would end after "{}"
// and never hold the NUL and the "x".
INSTANTIATE_TEST_SUITE_P(
    Documents, BytesDecoding,
    ::testing::Values(
        BytesCase{"empty body", "", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"only white space", " \n\t", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"empty object", "{}", &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"white space around", " \r\n{\"success\":true}\n ", &bothDecoders<GenericApiResponseModel>,
                  true},
        BytesCase{"byte order mark", "\xEF\xBB\xBF{}", &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"trailing garbage", R"({"success":true} x)", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"two objects", "{}{}", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"trailing comma", R"({"success":true,})", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"comment", R"({/* c */"success":true})", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"cut inside a list", R"({"success":true,"model":[{"id":"1"},)",
                  &bothDecoders<CategoryResponseModel>, false},
        // The parser takes a NUL byte for the end of the input.
        BytesCase{"NUL and garbage after the object", std::string("{}\0x", 4),
                  &bothDecoders<GenericApiResponseModel>, true},
        BytesCase{"top level array", R"([{"success":true}])", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"top level string", R"("success")", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"top level number", "1", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"top level null", "null", &bothDecoders<GenericApiResponseModel>, false},
        BytesCase{"top level true", "true", &bothDecoders<GenericApiResponseModel>, false}));

// Every full answer in the fixtures, read as every record type.
TEST(BytesDecodingFixtures, AgreeWithTheDocumentReader) {
    // With the variable unset the path starts at the file system root, and the check for families
    // below is what reports it.
    const QDir root(qEnvironmentVariable("MEROVA_SOURCE_DIR") + "/tests/fixtures/fuzz");
    // Without NoDotAndDotDot the entries "." and ".." would be taken for families. Files are read
    // from the direct subfolders only.
    const auto families = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Ends the test here, since with no files at all the last comparison would be 0 >= 0 and pass.
    ASSERT_FALSE(families.isEmpty()) << root.path().toStdString();
    int files = 0;
    int readable = 0;
    for (const auto& family : families) {
        const QDir folder(root.filePath(family));
        for (const auto& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            // Keeps the full length, embedded NUL bytes included, so both readers get the file
            // exactly as stored.
            const auto bytes = file.readAll().toStdString();
            ++files;
            for (const auto decoders : everyAnswer) {
                const auto outcome = decoders(bytes);
                EXPECT_TRUE(outcome.agree) << name.toStdString() << '\n' << outcome.detail;
                // Counts pairs of file and record type, so a file that several types can read adds
                // more than one. This is why the final check is a lower bound and not an equality.
                readable += outcome.readable ? 1 : 0;
            }
        }
    }
    // Each fixture is readable at least as its own record.
    EXPECT_GE(readable, files);
}

} // namespace
} // namespace merova

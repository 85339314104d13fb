// Decoding the service's largest answers into records, against two floors on the same bytes: a SAX
// pass whose handler keeps nothing (what any decoder must at least do: read every token), and a bare
// DOM parse (what reading through nlohmann's document costs before any record is filled).
// Prints "name: value" lines (CPU microseconds per decode) and the ratio of each decode to each floor.

#include "models/http/get/dvr_daily_response_model.h"
#include "models/http/get/stream_clip_list_response_model.h"
#include "models/http/get/stream_list_response_model.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace {

using merova::DvrDailyResponseModel;
using merova::StreamClipListResponseModel;
using merova::StreamListResponseModel;
using nlohmann::json;

// Builds the answer around a model. The paging fields go in only for list answers, where the model
// is an array whose length can serve as the item count.
json envelope(json model, bool paged) {
    json answer = {
        {"message", "ok"}, {"success", true}, {"errorMessage", nullptr}, {"model", std::move(model)}};
    if (paged) {
        answer["pageSize"] = 1000;
        answer["pageNumber"] = 1;
        // The count is read from the answer because the model has been moved into it by now. The
        // camera and clip lists both give 1000 here.
        answer["itemsCount"] = answer["model"].size();
        answer["pageCount"] = 1;
    }
    return answer;
}

// The index goes into the id, name and addresses, so these strings differ from record to record.
// Status runs through 0 to 6 and every second camera has a record subscription: for i = 8 the
// status is 1 and the subscription true.
std::string cameraList() {
    json cameras = json::array();
    for (int i = 0; i < 1000; ++i) {
        const auto id = std::to_string(i);
        cameras.push_back({{"id", "6f1c2a9e-" + id},
                           {"displayName", "Kamera " + id},
                           {"streamUrl", "https://live.example.test/" + id + "/live.m3u8"},
                           {"thumbnailUrl", "https://cdn.example.test/thumbs/" + id + ".jpg"},
                           {"embedUrl", nullptr},
                           {"recordDate", "2024-01-01T10:00:00"},
                           {"updateDate", "2024-02-01T10:00:00"},
                           {"type", 1},
                           {"recordUserId", 42},
                           {"updateUserId", 42},
                           {"status", i % 7},
                           {"hasStreamSubscription", true},
                           {"hasRecordSubscription", i % 2 == 0}});
    }
    // The text is made once, before anything is timed, so the cost of writing JSON stays out of
    // both the floor and the decode.
    return envelope(cameras, true).dump();
}

std::string clipList() {
    json clips = json::array();
    for (int i = 0; i < 1000; ++i) {
        const auto id = std::to_string(i);
        clips.push_back({{"id", "c-" + id},
                         {"streamId", "6f1c2a9e-1"},
                         {"fileName", "clip" + id + ".mp4"},
                         {"clipStartTime", "05.03.2024 10:00"},
                         {"clipEndTime", "05.03.2024 10:30"},
                         {"fileUrl", "https://cdn.example.test/clips/" + id + ".mp4"},
                         {"downloadUrl", "https://cdn.example.test/clips/" + id + ".mp4?dl=1"},
                         {"recordDate", "2024-03-05T10:31:00"},
                         {"status", 3},
                         {"statusName", "Ready"}});
    }
    return envelope(clips, true).dump();
}

// Ranges start 17 apart and last 15, so neighbours leave a gap of 2 and never overlap. The last
// one starts at 1709596800 + 4999 * 17 = 1709681783 and ends at 1709681798, still before
// recordEndDate.
std::string dayOfRanges() {
    json ranges = json::array();
    for (int i = 0; i < 5000; ++i)
        ranges.push_back({{"duration", 15}, {"from", 1709596800 + i * 17}});
    // The model is an object here, not an array, hence no paging: its size would be 4, the number
    // of its keys, and not the number of ranges.
    return envelope({{"streamId", "6f1c2a9e-1"},
                     {"recordStartDate", 1709596800},
                     {"recordEndDate", 1709683199},
                     {"ranges", ranges}},
                    false)
        .dump();
}

// What the client runs on an answer's body.
template <class Record> void decode(benchmark::State& state, const std::string& bytes) {
    // The record is made and destroyed within each pass, so its release is part of the measured
    // time, just as the document's is in parseOnly.
    for (auto _ : state) {
        auto record = Record::fromBytes(bytes);
        // Without this the optimiser could drop work whose result nobody reads.
        benchmark::DoNotOptimize(record);
    }
}

// Accepts every token and keeps none of it; called without virtual dispatch, as the records' own
// reader is. It reads through the string's iterators, not through character pointers as the records'
// reader does: the lexer for pointers would then be one copy shared by both (the records' library
// is linked statically), and which copy the linker keeps changes the decode it measures by a third.
struct DiscardingHandler {
    using string_t = json::string_t;
    using binary_t = json::binary_t;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

void saxOnly(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        DiscardingHandler handler;
        const bool read = json::sax_parse(bytes.begin(), bytes.end(), &handler);
        benchmark::DoNotOptimize(read);
    }
}

// The floor of a decode: the same bytes turned into a generic JSON tree and nothing more. What a
// record costs beyond it shows in the ratio.
void parseOnly(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        auto document = json::parse(bytes);
        benchmark::DoNotOptimize(document);
    }
}

// Prints the usual console table and also keeps one CPU figure per benchmark name, which main
// needs afterwards to pair each decode with its floor.
class CollectingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The median of repetitions when there are any (it comes after the single runs), else the run.
        // CPU time: other processes on the machine stretch wall time, not the work done.
        for (const auto& run : runs) {
            // Later entries overwrite earlier ones under the same name. With three repetitions,
            // the three single runs are stored in turn and the median then replaces the last; mean
            // and deviation are passed over. A run that failed stores nothing.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || median))
                m_microseconds[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& microseconds() const { return m_microseconds; }

private:
    std::map<std::string, double> m_microseconds;
};

} // namespace

int main(int argc, char** argv) {
    const std::string cameras = cameraList();
    const std::string clips = clipList();
    const std::string ranges = dayOfRanges();
    const struct {
        const char* name;
        const std::string& bytes;
        void (*decode)(benchmark::State&, const std::string&);
    } cases[] = {
        {"cameras_1000", cameras, &decode<StreamListResponseModel>},
        {"clips_1000", clips, &decode<StreamClipListResponseModel>},
        {"ranges_5000", ranges, &decode<DvrDailyResponseModel>},
    };
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string("floor_sax_") + c.name).c_str(), saxOnly, c.bytes)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("floor_parse_") + c.name).c_str(), parseOnly, c.bytes)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("decode_") + c.name).c_str(), c.decode, c.bytes)
            ->Unit(benchmark::kMicrosecond);
    }

    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& measured = reporter.microseconds();
    for (const auto& c : cases) {
        const auto sax = measured.find(std::string("floor_sax_") + c.name);
        const auto floor = measured.find(std::string("floor_parse_") + c.name);
        const auto decoded = measured.find(std::string("decode_") + c.name);
        if (sax == measured.end() || floor == measured.end() || decoded == measured.end())
            continue;
        std::printf("floor_sax_%s_us: %.1f\n", c.name, sax->second);
        std::printf("floor_parse_%s_us: %.1f\n", c.name, floor->second);
        std::printf("decode_%s_us: %.1f\n", c.name, decoded->second);
        std::printf("ratio_%s_vs_sax: %.2f\n", c.name, decoded->second / sax->second);
        std::printf("ratio_%s: %.2f\n", c.name, decoded->second / floor->second);
    }
    return 0;
}

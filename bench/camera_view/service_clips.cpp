/*
 * Fetches and orders recorded clips through blocking HTTP calls, so that a caller ends up with one
 * clip file it can use. The API calls share the host, port and path split once from the base
 * address and carry the bearer token. The wait for a ready clip ties them together: it reads the
 * list, orders a recent clip if nothing usable is there, then polls the list until a file address
 * appears or the time runs out. A failed request comes back as nothing, false or an empty list.
 */
#include "service_clips.h"

#include <QThread>
#include <QUrl>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace merova::bench {

namespace {

constexpr auto kPollPause = std::chrono::milliseconds(500);

// Handed out by pointer so that a caller can still change the timeouts, as fetch does for slow
// files.
std::unique_ptr<httplib::Client> clientFor(const std::string& host, int port) {
    auto client = std::make_unique<httplib::Client>(host, port);
    client->set_connection_timeout(5);
    client->set_read_timeout(60);
    return client;
}

// The clip times as the service reads them: local time, to the minute.
std::string minuteText(const QDateTime& moment) {
    // Seconds are cut off, not rounded: 14:05:59 ends in 1405.
    return moment.toLocalTime().toString(QStringLiteral("ddMMyyyyHHmm")).toStdString();
}

} // namespace

ServiceClips::ServiceClips(const QString& apiBase, std::string token, std::string cameraId)
    : m_token(std::move(token)), m_cameraId(std::move(cameraId)) {
    const QUrl url(apiBase);
    m_host = url.host().toStdString();
    m_port = url.port(80);
    m_apiPath = url.path().toStdString();
    // Endpoint names are appended directly, so /api/v1 has to become /api/v1/ first.
    if (m_apiPath.empty() || m_apiPath.back() != '/')
        m_apiPath += '/';
}

std::optional<QDateTime> ServiceClips::recordingEnd() const {
    const auto answer = clientFor(m_host, m_port)
                            ->Get(m_apiPath + "Stream/GetRecordedDvrInfo/" + m_cameraId,
                                  httplib::Headers{{"Authorization", "Bearer " + m_token}});
    if (!answer || answer->status != 200)
        return std::nullopt;
    // With exceptions off, a malformed body gives a discarded value; at() then throws on it, and
    // the catch below treats it like a missing or mistyped field.
    const auto range = nlohmann::json::parse(answer->body, nullptr, false);
    try {
        const auto to = range.at("model").at("to").get<qint64>();
        return to > 0 ? std::optional(QDateTime::fromSecsSinceEpoch(to)) : std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

bool ServiceClips::create(const QDateTime& from, const QDateTime& to) const {
    const nlohmann::json body = {{"startDate", minuteText(from)}, {"endDate", minuteText(to)}};
    const auto answer =
        clientFor(m_host, m_port)
            ->Post(m_apiPath + "Stream/DownloadDvrClip/" + m_cameraId,
                   httplib::Headers{{"Authorization", "Bearer " + m_token}}, body.dump(), "application/json");
    if (!answer || answer->status != 200)
        return false;
    const auto json = nlohmann::json::parse(answer->body, nullptr, false);
    // value() throws on anything but an object, which includes the discarded result of a failed
    // parse, so the type is checked first.
    return json.is_object() && json.value("success", false);
}

bool ServiceClips::createRecent() const {
    const auto end = recordingEnd();
    // A recording that ends at 12:00 gives a clip from 11:50 to 11:55. Without a known end nothing
    // is requested.
    return end && create(end->addSecs(-600), end->addSecs(-300));
}

std::vector<ServiceClips::Clip> ServiceClips::list() const {
    std::vector<Clip> clips;
    const auto answer = clientFor(m_host, m_port)
                            ->Get(m_apiPath + "Stream/DownloadRequest/" + m_cameraId,
                                  httplib::Headers{{"Authorization", "Bearer " + m_token}});
    if (!answer || answer->status != 200)
        return clips;
    const auto json = nlohmann::json::parse(answer->body, nullptr, false);
    if (!json.is_object() || !json.contains("model") || !json["model"].is_array())
        return clips;
    for (const auto& entry : json["model"]) {
        if (!entry.is_object())
            continue;
        Clip clip;
        // A missing status becomes 0, which is neither preparing nor ready, so readyClip passes
        // over such an entry.
        clip.status = entry.value("status", qint64(0));
        if (entry.contains("fileUrl") && entry["fileUrl"].is_string())
            clip.fileUrl = QString::fromStdString(entry["fileUrl"].get<std::string>());
        clips.push_back(clip);
    }
    return clips;
}

std::optional<QString> ServiceClips::readyClip(std::chrono::milliseconds wait) const {
    // Reads the list anew on each call, which is how the polling below sees a status change.
    const auto find = [this](qint64 status) -> std::optional<QString> {
        const auto clips = list();
        const auto found = std::find_if(clips.begin(), clips.end(), [status](const Clip& clip) {
            return clip.status == status && !clip.fileUrl.isEmpty();
        });
        return found == clips.end() ? std::nullopt : std::optional(found->fileUrl);
    };
    if (!find(kReady) && !find(kPreparing) && !createRecent())
        return std::nullopt;
    // Only the pauses are counted, not the time of the requests, so the real wait can be longer. A
    // wait of 0 still looks once; 1000 ms looks up to three times, at 0, 500 and 1000.
    for (auto waited = std::chrono::milliseconds(0); waited <= wait; waited += kPollPause) {
        if (auto url = find(kReady))
            return url;
        QThread::msleep(static_cast<unsigned long>(kPollPause.count()));
    }
    return std::nullopt;
}

bool ServiceClips::fetch(const QString& fileUrl) const {
    const QUrl url(fileUrl);
    // Host and port come from the file's own address, not from the API base.
    auto client = clientFor(url.host().toStdString(), url.port(80));
    // The first request cuts the file with ffmpeg.
    client->set_read_timeout(180);
    const auto answer = client->Get(url.path().toStdString());
    return answer && answer->status == 200 && !answer->body.empty();
}

} // namespace merova::bench

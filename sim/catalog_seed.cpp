/*
 * Turns the JSON catalog into plain value structs and can pad the result with made-up cameras. The
 * small readers at the top replace an absent or wrongly typed field by a default, so the checks
 * load() makes on entries concern identity: category ids must be numeric, camera ids present and
 * unique, and each camera's category known. Categories are therefore read before cameras.
 * addGeneratedCameras() spreads its cameras over the categories already present, so it has to come
 * after they are filled in.
 */
#include "sim/catalog_seed.h"

#include <QFile>
#include <QSet>

#include <nlohmann/json.hpp>

#include <array>

namespace merova::sim {
namespace {

QString text(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// T follows the type of the fallback: 0 reads an int and 0.0 a double, so the coordinates need the
// 0.0 to keep their fractions.
template <class T> T number(const nlohmann::json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<T>() : fallback;
}

bool flag(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

// Returns a reference, so the fallback has to outlive the call; the static empty array does, and a
// missing list makes the caller's loop run zero times.
const nlohmann::json& arrayAt(const nlohmann::json& json, const char* key) {
    static const nlohmann::json empty = nlohmann::json::array();
    const auto it = json.find(key);
    return it != json.end() && it->is_array() ? *it : empty;
}

} // namespace

namespace camera_status {
bool isBroadcasting(int status) {
    return status == kLive || status == kConnecting || status == kLiveRecording ||
           status == kScheduledRecording;
}
bool isRecording(int status) {
    return status == kLiveRecording || status == kScheduledRecording;
}
} // namespace camera_status

std::optional<CatalogSeed> CatalogSeed::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object
    // and so ends in the same error as a wrong root type.
    const auto json = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!json.is_object()) {
        *error = QStringLiteral("%1: not a JSON object").arg(path);
        return std::nullopt;
    }
    CatalogSeed seed;
    QSet<QString> categoryIds;
    for (const auto& entry : arrayAt(json, "categories")) {
        CategorySeed category{text(entry, "id"), text(entry, "name")};
        bool numeric = false;
        // Only the success flag matters here. An absent or non-string id arrives as an empty
        // string, which does not convert, so it is refused too.
        category.id.toLongLong(&numeric);
        if (!numeric) {
            *error = QStringLiteral("%1: category ids must be decimal numbers").arg(path);
            return std::nullopt;
        }
        categoryIds.insert(category.id);
        seed.categories.append(category);
    }
    QSet<QString> cameraIds;
    for (const auto& entry : arrayAt(json, "cameras")) {
        CameraSeed camera{text(entry, "id"),
                          text(entry, "name"),
                          text(entry, "categoryId"),
                          number(entry, "status", camera_status::kLive),
                          flag(entry, "recordSubscription"),
                          number(entry, "historyDays", 0),
                          number(entry, "latitude", 0.0),
                          number(entry, "longitude", 0.0),
                          QString()};
        camera.variant = camera.id;
        if (camera.id.isEmpty() || cameraIds.contains(camera.id) ||
            !categoryIds.contains(camera.categoryId)) {
            *error = QStringLiteral("%1: camera \"%2\" has a duplicate id or an unknown category")
                         .arg(path, camera.id);
            return std::nullopt;
        }
        cameraIds.insert(camera.id);
        seed.cameras.append(camera);
    }
    for (const auto& entry : arrayAt(json, "clips")) {
        seed.clips.append({text(entry, "cameraId"), number(entry, "status", 0), text(entry, "statusName"),
                           number(entry, "hoursAgo", 0), number(entry, "minutes", 0),
                           number(entry, "minutesBeforeEnd", 0)});
    }
    const auto terms = json.find("termsOfUse");
    if (terms != json.end() && terms->is_object()) {
        seed.termsOfUseTr = text(*terms, "tr");
        seed.termsOfUseEn = text(*terms, "en");
    }
    return seed;
}

void CatalogSeed::addGeneratedCameras(int count) {
    if (categories.isEmpty())
        return;
    static constexpr std::array statuses = {camera_status::kLive,
                                            camera_status::kOffline,
                                            camera_status::kConnecting,
                                            camera_status::kLiveRecording,
                                            camera_status::kStopped,
                                            camera_status::kFailed,
                                            camera_status::kScheduledRecording};
    for (int i = 0; i < count; ++i) {
        // Padded to at least four digits: i = 0 gives "0001" and i = 9999 gives "10000".
        const QString number = QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        const int status = statuses[static_cast<std::size_t>(i) % statuses.size()];
        // A recording status forces the subscription; otherwise every third camera goes without.
        // For i = 20 the status index is 20 % 7 = 6, scheduled recording, so the camera is
        // subscribed although 20 % 3 is 2; i = 2 is connecting and gets neither subscription nor
        // history.
        const bool recordSubscription = camera_status::isRecording(status) || i % 3 != 2;
        cameras.append({QStringLiteral("gen-%1").arg(number), QStringLiteral("Camera %1").arg(number),
                        categories[i % categories.size()].id, status, recordSubscription,
                        recordSubscription ? 1 + i % 4 : 0, 41.0 + (i % 100) / 1000.0,
                        29.0 + (i % 50) / 1000.0, QStringLiteral("generic")});
    }
}

} // namespace merova::sim

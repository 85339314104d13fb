#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace merova::sim {

struct CategorySeed {
    QString id; // decimal digits: the camera details carry it again as an integer
    QString name;
};

struct CameraSeed {
    QString id;
    QString name;
    QString categoryId;
    int status = 1;
    bool recordSubscription = false;
    int historyDays = 0;
    double latitude = 0;
    double longitude = 0;
    // Cameras that share a variant share one ffmpeg-made picture. The seed gives each camera its own
    // (the camera's id); assignPictures() settles the rest.
    QString variant;
};

// A clip that exists from the start. A ready (4) or processing (1) clip lies in the camera's last
// recorded stretch that holds it, ending `minutesBeforeEnd` before the stretch does, and its status name is
// the service's own; a processing one becomes ready an hour after the start. A clip in any other state keeps
// its status and name and lies `hoursAgo` back.
struct ClipSeed {
    QString cameraId;
    int status = 0;
    QString statusName;
    int hoursAgo = 0;
    int minutes = 0;
    int minutesBeforeEnd = 0;
};

// The service's fixed data, read from "catalog.json", plus the generated cameras for large accounts.
struct CatalogSeed {
    QVector<CategorySeed> categories;
    QVector<CameraSeed> cameras;
    QVector<ClipSeed> clips;
    QString termsOfUseTr;
    QString termsOfUseEn;

    // None, with the reason in *error, when the file is unreadable or inconsistent.
    static std::optional<CatalogSeed> load(const QString& path, QString* error);
    // Appends `count` cameras spread over the categories and over every status code, all on the
    // shared, uncaptioned "generic" pictures.
    void addGeneratedCameras(int count);
};

// The status codes the service gives cameras; the client tells 1, 2, 3, 4, 5, 6 and 8 apart.
namespace camera_status {
inline constexpr int kLive = 1;
inline constexpr int kOffline = 2;
inline constexpr int kConnecting = 3;
inline constexpr int kLiveRecording = 4;
inline constexpr int kStopped = 5;
inline constexpr int kFailed = 6;
inline constexpr int kScheduledRecording = 8;

bool isBroadcasting(int status);
bool isRecording(int status);
} // namespace camera_status

} // namespace merova::sim

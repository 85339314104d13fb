#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;

#include <functional>
#include <memory>
#include <optional>

namespace merova::bench {

// The service and camera one run plays; with a clip's file, the run plays that clip instead of the
// camera (and picks no recorded moment).
struct CameraTarget {
    QString apiBase;
    QByteArray token;
    QString cameraId;
    QString clipUrl;
};

// One way of showing a camera in a window: the client's, or the bare floor.
class CameraSide {
public:
    using Shown = std::function<void(QWidget& surface)>;
    using Failed = std::function<void(const char* why)>;

    virtual ~CameraSide() = default;
    // Before the window is shown: whatever the side keeps ready ahead of the user's press.
    virtual void prepare(QWidget& window, const CameraTarget& target) = 0;
    // The press that opens the camera. Calls `shown` once with the widget the live picture will
    // appear in (owned by `window`), or `failed`.
    virtual void open(QWidget& window, const CameraTarget& target, Shown shown, Failed failed) = 0;
    // Moves playback to the recording from `moment` (seconds since 1970 UTC).
    virtual void pickRecorded(qint64 moment) = 0;
    // Whether the core has shown a frame of the media pickRecorded() asked for.
    virtual bool playsPickedMedia() = 0;
    // Frames dropped so far (by the decoder and by the video output), when known.
    virtual std::optional<long long> droppedFrames() const = 0;
    virtual QString renderPath() const = 0;
};

// The program of one side: a plain 1280x720 window; once it has painted and settled, the camera is
// "opened" through `side`. Prints on stdout:
//   render_path: <path>
//   first_frame_ms: <open to the first painted picture>
//   surface_size: <width>x<height> (of the widget the picture appears in)
//   measure-start                (one second after the first frame)
//   lateness_mean_ms: / lateness_max_ms: / dropped_frames:   (after the measured seconds)
//   measure-end
//   recorded_first_frame_ms: <recorded moment picked to its first painted picture>
// and exits shortly after (without the recorded moment when it plays a clip).
// Arguments: API_BASE TOKEN CAMERA_ID SECONDS RECORDED_MOMENT [CLIP_URL].
int runCameraView(int argc, char** argv, std::unique_ptr<CameraSide> (*makeSide)());

// runCameraView for a program that reads its first `own` arguments itself: the run reads the rest.
int runCameraViewAfter(int own, int argc, char** argv, std::unique_ptr<CameraSide> (*makeSide)());

// The floor's one getSingleStream request: calls back with the camera's live playlist, or nothing.
void requestLiveUrl(QNetworkAccessManager& network, const CameraTarget& target, QObject* context,
                    std::function<void(std::optional<QString>)> done);

// A picture size written "WIDTHxHEIGHT"; nothing unless both are positive.
std::optional<QSize> sizeFromText(const QByteArray& text);

// The recording's playlist for a moment, formed from the live playlist as the service names it.
QString recordedPlaylistUrl(const QString& liveUrl, qint64 moment);

} // namespace merova::bench

#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace merova::bench {

// One way of showing a camera's live stream in a window: the client's, or the bare floor.
class CameraSide {
public:
    virtual ~CameraSide() = default;
    // Starts playing `url` and gives the widget the picture appears in (owned by `window`).
    virtual QWidget* open(QWidget& window, const QString& url) = 0;
    // Frames dropped so far (by the decoder and by the video output), when known.
    virtual std::optional<long long> droppedFrames() const = 0;
    virtual QString renderPath() const = 0;
};

// The program of one side: a plain 1280x720 window; once it has painted and settled, the camera is
// "opened": one getSingleStream request for its live URL, then `side` plays it. Prints on stdout:
//   render_path: <path>
//   first_frame_ms: <open to the first painted picture>
//   measure-start                (one second after the first frame)
//   lateness_mean_ms: / lateness_max_ms: / dropped_frames:   (after the measured seconds)
//   measure-end
// and exits shortly after. Arguments: API_BASE TOKEN CAMERA_ID SECONDS.
int runCameraView(int argc, char** argv, std::unique_ptr<CameraSide> (*makeSide)());

} // namespace merova::bench

#pragma once

// A camera grid shown on screen with a thumbnail cache of its own, and the cameras it is given.
#include "models/http/get/stream_list_response_model.h"
#include "widgets/camera_grid.h"
#include "widgets/thumbnail_loader.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace merova::test {

struct ShownCameraGrid {
    QTemporaryDir cache;
    ThumbnailLoader loader{cache.path(), nullptr};
    CameraGrid grid{&loader};

    // Whether the grid came on screen.
    bool show() {
        grid.resize(900, 600);
        grid.show();
        return QTest::qWaitForWindowExposed(&grid);
    }
};

inline StreamListResponseModel::Model camera(const char* id, const char* name, std::optional<qint64> status) {
    StreamListResponseModel::Model model;
    model.id = QString::fromLatin1(id);
    model.displayName = QString::fromLatin1(name);
    model.status = status;
    return model;
}

} // namespace merova::test

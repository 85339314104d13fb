#pragma once

#include "preview/merova_preview.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace merova {

// The frame module's entry point behind a C++ call. Holds no module: whoever made it keeps the
// module loaded while it is used.
class FrameDecoder final {
public:
    explicit FrameDecoder(MerovaPreviewDecodeFunction entryPoint) : m_entryPoint(entryPoint) {}

    // The first key frame of the media segment, scaled once to fit the box with its own shape; or
    // nothing, with the reason in *failure when given. Blocks for one decode; any thread.
    std::optional<QImage> decode(const QByteArray& segment, QSize box, QString* failure = nullptr) const;

private:
    MerovaPreviewDecodeFunction m_entryPoint;
};

} // namespace merova

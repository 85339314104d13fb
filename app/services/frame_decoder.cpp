/*
 * Lends the segment and a picture buffer to the module's C function, which fills the buffer and
 * reports the size used or an error text. The decoder keeps nothing between calls but the function
 * pointer.
 */
#include "services/frame_decoder.h"

namespace merova {

std::optional<QImage> FrameDecoder::decode(const QByteArray& segment, QSize box, QString* failure) const {
    if (box.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("no room for the picture");
        return std::nullopt;
    }
    // The whole box is allocated because the frame's shape is not known yet: a 16:9 frame in a box
    // of 320 by 320 fills only 320 by 180.
    QImage picture(box, QImage::Format_RGBA8888);
    if (picture.isNull()) {
        if (failure)
            *failure = QStringLiteral("no memory for the picture");
        return std::nullopt;
    }
    // These are borrowed pointers, so segment and picture must stay alive and unresized until the
    // call returns.
    const MerovaPreviewRequest request{reinterpret_cast<const uint8_t*>(segment.constData()),
                                       static_cast<size_t>(segment.size()),
                                       box.width(),
                                       box.height(),
                                       picture.bits(),
                                       static_cast<int>(picture.bytesPerLine())};
    MerovaPreviewResult result{};
    m_entryPoint(&request, &result);
    if (result.outcome != MEROVA_PREVIEW_DONE) {
        if (failure)
            *failure = QString::fromUtf8(result.detail);
        return std::nullopt;
    }
    // A copy of the filled corner only, so the picture holds no unused rows.
    return picture.copy(0, 0, result.width, result.height);
}

} // namespace merova

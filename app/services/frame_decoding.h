#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QSize>

#include <optional>

namespace merova {

// Decodes the first key frame of a media segment on a worker of the global thread pool, loading
// the frame module there on first use, and resumes the caller on its own thread with the picture
// scaled to fit the box; nothing when the module or the segment cannot give one (logged). The
// worker holds its own copy of the bytes, so the caller may go away meanwhile.
QCoro::Task<std::optional<QImage>> decodeFrameOffThread(QByteArray segment, QSize box);

} // namespace merova

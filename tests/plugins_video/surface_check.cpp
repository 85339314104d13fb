/*
 * Shows the test stream in a real window and judges by a grab whether a picture is there.
 * PlayingSurface opens the stream, creates the surface and shows the window; its waits then run
 * the event loop until the size is reported or the mean grey is high enough.
 */
#include "surface_check.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace merova::test {

double averageBrightness(const QImage& picture) {
    if (picture.isNull())
        return 0.0;
    // With 32 bits per pixel a scan line can be read as QRgb values.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    qint64 count = 0;
    // Every second pixel both ways is enough for a mean: 320x240 gives 160 x 120 = 19200 samples.
    for (int y = 0; y < rgb.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); x += 2) {
            sum += qGray(line[x]);
            ++count;
        }
    }
    return count ? sum / static_cast<double>(count) : 0.0;
}

::testing::AssertionResult waitForPicture(QWidget& surface) {
    double brightness = 0.0;
    const bool shown = QTest::qWaitFor(
        [&] {
            brightness = averageBrightness(surface.grab().toImage());
            return brightness > 40.0;
        },
        kWaitMs);
    if (shown)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "surface stays dark, mean grey " << brightness;
}

PlayingSurface::PlayingSurface(MpvVideoOutput& output, const HlsServer& server)
    : m_player(
          std::make_unique<MpvPlayer>(MpvPlayer::Outputs{QStringLiteral("libmpv"), QStringLiteral("null")})) {
    QObject::connect(m_player.get(), &VideoPlayer::videoParamsChanged, &m_window,
                     [this](int width, int height) {
                         // Set anew by each report, so another size turns it back to false.
                         m_sized = width == HlsServer::kWidth && height == HlsServer::kHeight;
                     });
    m_player->open(server.playlistUrl());
    m_surface = output.createSurface(*m_player, &m_window);
    auto* layout = new QVBoxLayout(&m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    // This makes the surface a child of m_window while m_surface still owns it, so it must be
    // deleted before the window is.
    layout->addWidget(m_surface.get());
    m_window.resize(HlsServer::kWidth, HlsServer::kHeight);
    m_window.show();
}

PlayingSurface::~PlayingSurface() {
    // The surface goes before the player, as it must.
    m_surface.reset();
    m_player.reset();
}

::testing::AssertionResult PlayingSurface::waitForVideoSize() {
    if (QTest::qWaitFor([this] { return m_sized; }, kWaitMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no video size reported; playing=" << m_player->isPlaying();
}

::testing::AssertionResult PlayingSurface::waitForPicture() {
    // Qualified because the member of the same name hides the free function.
    return test::waitForPicture(*m_surface);
}

} // namespace merova::test

// The clip download's card in a window: progress, Cancel and the end, against loopback file servers.

#include "support/http_server.h"
#include "support/wait.h"

#include "languages/languages.h"
#include "services/clip_download.h"
#include "state/app_context.h"
#include "widgets/clip_save_dialog.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace merova {
namespace {

using namespace std::chrono_literals;

// A file server with one file of the given size; a stalling one sends half and then nothing until it
// goes (bounded, so that its thread always ends).
class FileServer {
public:
    // The route is registered before listen() starts serving, so no request can arrive without a
    // handler.
    FileServer(std::size_t size, bool stallHalfway) : m_size(size) {
        m_http.server().Get(
            "/clip.mp4", [this, stallHalfway](const httplib::Request&, httplib::Response& response) {
                // The provider is called again with the offset reached so far. For a stalling
                // server of 2,000,000 bytes the first call writes 1,000,000; the next one starts
                // at offset 1,000,000, which equals the end, and falls through to the wait.
                response.set_content_provider(
                    m_size, "video/mp4",
                    [this, stallHalfway](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                        const std::size_t end = stallHalfway ? m_size / 2 : m_size;
                        if (offset < end) {
                            const std::string bytes(end - offset, 'v');
                            return sink.write(bytes.data(), bytes.size());
                        }
                        // At most 1000 rounds of 10 ms, about 10 seconds, and less once the
                        // destructor sets the flag. Returning false then breaks the response off
                        // short of its announced size.
                        for (int i = 0; i < 1000 && !m_released; ++i)
                            std::this_thread::sleep_for(10ms);
                        return false;
                    });
            });
        // One request per connection, so no server thread lingers on a kept-alive connection
        // waiting for the next one.
        m_http.server().set_keep_alive_max_count(1);
        m_listening = m_http.listen();
    }
    // Runs before the members are destroyed, so a stalled provider leaves its wait while the HTTP
    // server is shutting down.
    ~FileServer() { m_released = true; }

    bool listening() const { return m_listening; }
    QUrl url() const { return QUrl(m_http.origin() + QStringLiteral("/clip.mp4")); }

private:
    std::size_t m_size;
    std::atomic_bool m_released{false};
    bool m_listening = false;
    // Declared last and therefore destroyed first: the handler reads m_size and m_released, which
    // have to outlive the server.
    test::LoopbackHttpServer m_http;
};

class ClipSaveCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_window.resize(900, 600);
        // Child widgets count as visible only inside a shown window, and the tests check the card
        // with isVisible().
        m_window.show();
    }
    QString target() const { return m_folder.filePath(QStringLiteral("Garden_05032024_0905-1030.mp4")); }

    QTemporaryDir m_folder;
    QWidget m_window;
};

TEST_F(ClipSaveCardTest, ShowsTheProgressAndCancelStopsTheDownloadWithoutAFile) {
    FileServer server(2'000'000, true);
    ASSERT_TRUE(server.listening());
    QPointer<ClipSaveCard> card = startClipSave(&m_window, server.url(), target());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->isVisible());
    EXPECT_TRUE(m_window.rect().contains(card->geometry())) << "inside the window";
    EXPECT_EQ(card->button()->text(), Languages::of().clipSaveCancel());
    EXPECT_TRUE(AppContext::instance().clipDownloads().anyRunning());

    // Half the bytes arrived: the bar stands in the middle.
    MEROVA_TRY_COMPARE(card->progressBar()->value(), 500, 10'000);
    // The bar counts in thousandths: 1,000,000 of 2,000,000 bytes stand at 500 of 1000.
    EXPECT_EQ(card->progressBar()->maximum(), 1000);

    QTest::mouseClick(card->button(), Qt::LeftButton);
    MEROVA_TRY_VERIFY(card.isNull(), 5'000);
    // The card may go before the download has ended, so the end is waited for separately before
    // the folder is listed.
    MEROVA_TRY_COMPARE(AppContext::instance().clipDownloads().anyRunning(), false, 5'000);
    // Hidden files are listed too, so a partial file left under a hidden name would also fail the
    // test.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ClipSaveCardTest, SaysWhetherTheClipWasSavedUntilClosed) {
    const Languages& texts = Languages::of();
    struct Case {
        const char* name;
        bool serverUp;
        QString title;
    };
    const Case cases[] = {
        {"saved", true, texts.clipSaved()},
        {"no server", false, texts.clipSaveFailed()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing case starts a server as well, to get a well-formed address whose port nobody
        // listens on after the reset.
        auto server = std::make_unique<FileServer>(300'000, false);
        ASSERT_TRUE(server->listening());
        const QUrl url = server->url();
        if (!c.serverUp)
            server.reset(); // the port refuses connections now
        // Both cases save to the same path. Without this the clip of the first case would still be
        // there when the second expects no file.
        QFile::remove(target());
        QPointer<ClipSaveCard> card = startClipSave(&m_window, url, target());
        ASSERT_TRUE(card);
        // The button changing from Cancel to Close marks the end of the download, whether it
        // succeeded or failed; the checks below rely on that.
        MEROVA_TRY_COMPARE(card->button()->text(), texts.clipSaveClose(), 10'000);
        EXPECT_EQ(card->titleLabel()->text(), c.title);
        EXPECT_FALSE(card->progressBar()->isVisible());
        EXPECT_EQ(QFileInfo::exists(target()), c.serverUp);
        if (c.serverUp) {
            EXPECT_EQ(QFileInfo(target()).size(), 300'000);
            EXPECT_EQ(card->statusLabel()->text(), QDir::toNativeSeparators(target()));
        } else {
            EXPECT_FALSE(card->statusLabel()->text().isEmpty()) << "the reason";
        }
        // The card stays after the download has gone, until closed.
        MEROVA_TRY_COMPARE(AppContext::instance().clipDownloads().anyRunning(), false, 5'000);
        EXPECT_TRUE(card->isVisible());
        QTest::mouseClick(card->button(), Qt::LeftButton);
        MEROVA_TRY_VERIFY(card.isNull(), 5'000);
    }
}

TEST(ClipSaveCardText, TimeLeftReadsAsAClock) {
    EXPECT_EQ(ClipSaveCard::formatTimeLeft(0), QStringLiteral("0:00"));
    EXPECT_EQ(ClipSaveCard::formatTimeLeft(65), QStringLiteral("1:05"));
    // 3723 seconds are 3600 + 2 * 60 + 3. With an hour in front the minutes are padded to two
    // digits, while 65 seconds above give "1:05" with no padding.
    EXPECT_EQ(ClipSaveCard::formatTimeLeft(3723), QStringLiteral("1:02:03"));
}

} // namespace
} // namespace merova

/*
 * Checks how the application starts and how its pages change, with small fakes for the window
 * manager, video library, network backend and platform locale, handed in directly or registered as
 * engine plug-ins. Much of it is about order: the window is prepared before it is shown, deferred
 * work begins only after a first paint, and a page is noted when it is first painted. The fakes
 * record calls or paint counts, which the tests compare after letting the event loop run. Stored
 * settings, the language and the logging set-up are process-wide, so the tests set or reset what
 * they rely on.
 */
#include "engine/engine.h"
#include "engine/network_reachability.h"
#include "engine/platform_locale.h"
#include "engine/video_player.h"
#include "engine/window_manager.h"
#include "helpers/key_value_store.h"
#include "helpers/secure_storage_helper.h"
#include "languages/localization_scope.h"
#include "my_app.h"
#include "screens/splash_page.h"
#include "state/app_context.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "utilities/deferred_start.h"
#include "utilities/window_preparation.h"
#include "widgets/navigator.h"

#include "support/wait.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace merova {
namespace {

// Writes each call with its arguments into one list, so a single comparison checks the order, the
// values and that nothing else was called.
class RecordingWindowManager final : public WindowManager {
public:
    QStringList calls;
    QString currentTitle;
    void ensureInitialized() override { calls << "init"; }
    void setTitleBarNormal() override { calls << "titleBarNormal"; }
    void leaveFullScreenMaximizedMinimized() override { calls << "leaveFullScreen"; }
    void setSize(const QSize& size) override {
        calls << QString("size %1x%2").arg(size.width()).arg(size.height());
    }
    void centerOnCursorScreen() override { calls << "center"; }
    void setMinimumSize(const QSize& size) override {
        calls << QString("minimum %1x%2").arg(size.width()).arg(size.height());
    }
    // The bool is formatted as a number, so false is expected as "skipTaskbar 0".
    void setSkipTaskbar(bool skip) override { calls << QString("skipTaskbar %1").arg(skip); }
    void show() override { calls << "show"; }
    void focus() override { calls << "focus"; }
    // Also keeps the title, which gives the test a value to poll for the end of the deferred part.
    void setTitle(const QString& title) override {
        calls << "title " + title;
        currentTitle = title;
    }
    QString title() const override { return currentTitle; }
};

TEST(WindowPreparation, PreparesThenShowsFocusesAndTitlesOnTheNextTurn) {
    RecordingWindowManager manager;
    WindowPreparation::run(manager);
    // Compared before the event loop runs again: an exact match of six calls shows that the window
    // has not been shown yet.
    EXPECT_EQ(manager.calls, QStringList({"titleBarNormal", "leaveFullScreen", "size 1280x720", "center",
                                          "minimum 1280x720", "skipTaskbar 0"}));
    // Waiting runs the event loop. The title is the last call of the sequence, so once it is
    // there, show and focus are in the list too.
    MEROVA_TRY_COMPARE(manager.title(), QString("Merova AI"), 5000);
    // Skips the six calls checked above.
    EXPECT_EQ(manager.calls.mid(6), QStringList({"show", "focus", "title Merova AI"}));
}

// Counts paints in a window; the deferred plug-ins below note how many had happened when they started.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // Installed on the application, so it sees the paints of any widget. It counts before the
    // paint is delivered, and returning false lets the event go on to its receiver.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Adds one entry per start, so the size of the list tells how often it was started and the value
// how many paints came before.
class DeferredVideoLibrary final : public VideoPlayerLibrary {
public:
    explicit DeferredVideoLibrary(const PaintCounter& counter) : m_counter(counter) {}
    QList<int> startedAfterPaints;
    void ensureInitialized() override { startedAfterPaints << m_counter.paints; }
    std::unique_ptr<VideoPlayer> createPlayer() override { return nullptr; }

private:
    // Held by reference, so a start reads the count of that moment and not the one at
    // construction.
    const PaintCounter& m_counter;
};

// The same record for the network backend, so the test can check the two starts separately.
class DeferredReachability final : public NetworkReachability {
public:
    explicit DeferredReachability(const PaintCounter& counter) : m_counter(counter) {}
    QList<int> startedAfterPaints;
    void ensureInitialized() override { startedAfterPaints << m_counter.paints; }
    bool isReachable() const override { return true; }

private:
    const PaintCounter& m_counter;
};

TEST(DeferredStart, StoreSavesVideoLibraryAndNetworkBackendStartOnceAfterTheFirstPaint) {
    QWidget window;
    window.resize(320, 180);
    Engine engine(EngineProject{}, &window);
    PaintCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    auto video = std::make_unique<DeferredVideoLibrary>(counter);
    auto reachability = std::make_unique<DeferredReachability>(counter);
    // Taken before the plug-ins are moved into the registrar. Moving a unique_ptr leaves the
    // object where it is, so these pointers hold as long as the plug-in lives.
    const auto* videoStarts = &video->startedAfterPaints;
    const auto* reachabilityStarts = &reachability->startedAfterPaints;
    engine.registrar().registerPlugin("video_player", std::move(video));
    engine.registrar().registerPlugin("network_reachability", std::move(reachability));
    QSignalSpy painted(&engine, &Engine::firstFramePainted);
    QTemporaryDir storeFolder;
    ASSERT_TRUE(storeFolder.isValid());
    const auto store = KeyValueStore::open(storeFolder.path());
    ASSERT_TRUE(store);
    QSignalSpy saves(store.get(), &KeyValueStore::saved);

    // Has to come before the value is saved, as this is what holds the store's write back until
    // the first paint.
    startAfterFirstFrame(engine, store.get());
    store->saveValue(QStringLiteral("Language"), QStringLiteral("en"));
    // A frame is presented while the window is still hidden, and the queued events are then run:
    // neither may count as the first paint.
    engine.presentFrame();
    QCoreApplication::processEvents();
    EXPECT_TRUE(videoStarts->isEmpty()) << "nothing starts before the window is painted";
    EXPECT_EQ(saves.count(), 0) << "no store write before the window is painted";

    window.show();
    MEROVA_TRY_COMPARE(videoStarts->size(), 1, 5000);
    // The save may already have come while the line above was waiting; wait() alone would then
    // look for a second one and run out.
    ASSERT_TRUE(saves.count() == 1 || saves.wait(5000));
    EXPECT_TRUE(QFile::exists(store->filePath()));
    ASSERT_EQ(reachabilityStarts->size(), 1);
    // At least 1, not exactly 1, as more than one paint may pass before the start.
    EXPECT_GE(videoStarts->first(), 1);
    EXPECT_GE(reachabilityStarts->first(), 1);

    // Another frame and another paint, then 50 ms of event loop, give a second start the chance to
    // show itself.
    engine.presentFrame();
    window.repaint();
    QTest::qWait(50);
    EXPECT_EQ(painted.count(), 1);
    EXPECT_EQ(videoStarts->size(), 1);
    EXPECT_EQ(reachabilityStarts->size(), 1);
}

// Global because a Qt message handler is a plain function and cannot carry a context.
QStringList g_navigationNotes;

void collectNavigationNote(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // Messages of other categories are dropped, so unrelated output cannot disturb the exact
    // comparisons.
    if (QLatin1String(context.category) == QLatin1String("merova.navigation"))
        g_navigationNotes << message;
}

TEST(Navigator, NotesEachPageOnceWhenItIsFirstPainted) {
    // Info messages of this category must be switched on, or the handler might never be called.
    QLoggingCategory::setFilterRules(QStringLiteral("merova.navigation.info=true"));
    const QtMessageHandler previous = qInstallMessageHandler(collectNavigationNote);
    g_navigationNotes.clear();

    Navigator navigator;
    navigator.resize(320, 180);
    auto splash = std::make_unique<QWidget>();
    splash->setObjectName("splashPage");
    navigator.replace(std::move(splash));
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_navigationNotes.isEmpty()) << "nothing is painted while the window is hidden";

    navigator.show();
    MEROVA_TRY_COMPARE(g_navigationNotes, QStringList({"splashPage painted"}), 5000);
    // A page that its children cover gets no paint event of its own.
    auto login = std::make_unique<QWidget>();
    login->setObjectName("loginPage");
    auto* cover = new QWidget(login.get());
    // Tells Qt that the child fills its whole area, so the page beneath it need not be painted.
    // The geometry below covers the full 320 by 180 window.
    cover->setAttribute(Qt::WA_OpaquePaintEvent);
    cover->setGeometry(0, 0, 320, 180);
    // Kept because the navigator takes the unique_ptr in the next step.
    QWidget* loginPage = login.get();
    navigator.replace(std::move(login));
    MEROVA_TRY_COMPARE(g_navigationNotes, QStringList({"splashPage painted", "loginPage painted"}), 5000);
    loginPage->repaint();
    EXPECT_EQ(g_navigationNotes.size(), 2) << "a page is noted at its first paint only";

    // Handler and filter rules apply to the whole process, so both are put back for the tests that
    // follow.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

TEST(Navigator, ReplaceLeavesNoHistoryAndPopReturnsToThePushingPage) {
    Navigator navigator;
    auto first = std::make_unique<QWidget>();
    navigator.replace(std::move(first));
    // The plain pointer is for comparing only; ownership goes to the navigator on the next line.
    auto* second = new QWidget;
    navigator.replace(std::unique_ptr<QWidget>(second));
    // Two replaces leave one page: the second took the place of the first instead of being stacked
    // on it.
    EXPECT_EQ(navigator.depth(), 1);
    EXPECT_EQ(navigator.currentPage(), second);
    EXPECT_FALSE(navigator.pop()) << "the last page stays";

    auto* pushed = new QWidget;
    navigator.push(std::unique_ptr<QWidget>(pushed));
    EXPECT_EQ(navigator.currentPage(), pushed);
    // A page can find its navigator from itself, without being handed a pointer.
    EXPECT_EQ(Navigator::of(pushed), &navigator);
    EXPECT_TRUE(navigator.pop());
    EXPECT_EQ(navigator.currentPage(), second);
}

TEST(SplashPage, LogoIsCentredAndAFifthOfTheShorterSide) {
    // The shorter side is 720, a fifth of it is 144, which becomes the height. The 200 by 100 logo
    // scales to 288 by 144 and is centred at x = (1280 - 288) / 2 = 496 and y = (720 - 144) / 2 =
    // 288.
    EXPECT_EQ(SplashPage::logoRect(QSize(1280, 720), QSize(200, 100)), QRect(496, 288, 288, 144));
    // In a tall window the width counts: 600 / 5 = 120, although the height is 1000.
    EXPECT_EQ(SplashPage::logoRect(QSize(600, 1000), QSize(100, 100)), QRect(240, 440, 120, 120));
    // Without a valid logo size there is no shape to scale, and the result is a null rectangle.
    EXPECT_TRUE(SplashPage::logoRect(QSize(600, 1000), QSize()).isNull());
}

TEST(SplashPage, FirstFrameIsBlackThenTheLogoFadesIn) {
    AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
    QTemporaryDir storeFolder;
    ASSERT_TRUE(SecureStorageHelper::initialize(storeFolder.path()));
    SplashPage page;
    page.resize(640, 360);
    // Looks for the brightest pixel around the logo. A square logo would be 72 by 72 in this 640
    // by 360 page; the area is widened by 80 at each side, as the real logo may be wider, and each
    // second pixel is enough.
    const auto brightestInLogo = [&page] {
        const QImage frame = page.grab().toImage();
        int brightest = 0;
        const QRect logo = SplashPage::logoRect(page.size(), QSize(1, 1)).adjusted(-80, -10, 80, 10);
        for (int y = logo.top(); y <= logo.bottom(); y += 2)
            for (int x = logo.left(); x <= logo.right(); x += 2)
                brightest = std::max(brightest, qGray(frame.pixel(x, y)));
        return brightest;
    };
    // grab() renders the page without showing it, so this is the frame before any fading.
    EXPECT_EQ(brightestInLogo(), 0);
    page.show();
    // Gray runs from 0 to 255; 60 is passed part-way through the fade, so the test need not wait
    // for its end.
    MEROVA_TRY_VERIFY(brightestInLogo() > 60, 5000);
    page.hide();
}

// Answers with the name it was given, so the result does not depend on the machine's own language.
class FixedPlatformLocale final : public PlatformLocale {
public:
    explicit FixedPlatformLocale(QString name) : m_name(std::move(name)) {}
    QString localeName() const override { return m_name; }

private:
    QString m_name;
};

// No value in stored means that nothing is saved at all, and the choice is left to the platform's
// language.
struct RootLocaleCase {
    std::optional<QString> stored;
    QString platform;
    QString expectedCode;
};

class MyAppLocaleTest : public ::testing::TestWithParam<RootLocaleCase> {
protected:
    void SetUp() override {
        // The language code is static and would otherwise carry over from the case before.
        AppConstants::resetForTests();
        ASSERT_TRUE(m_storeFolder.isValid());
    }
    // A folder per test, so a choice saved by one case is not found by the next.
    QTemporaryDir m_storeFolder;
};

TEST_P(MyAppLocaleTest, StoredChoiceWinsThenPlatformLanguageThenEnglish) {
    const auto& c = GetParam();
    // The root takes over the context that the start-up steps prepared.
    auto context = std::make_unique<AppContext>();
    ASSERT_TRUE(SecureStorageHelper::initialize(m_storeFolder.path()));
    if (c.stored)
        SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, *c.stored);
    QWidget window;
    Engine engine(EngineProject{}, &window);
    // Registered, like the stored choice above, before MyApp is built, so the root can find both
    // when it settles the language.
    engine.registrar().registerPlugin("platform_locale", std::make_unique<FixedPlatformLocale>(c.platform));
    // Set up before the application exists, so that its first frame cannot be missed.
    QSignalSpy frames(&engine, &Engine::framePresented);
    MyApp app(engine, std::move(context));
    ASSERT_TRUE(frames.wait(5000));
    EXPECT_EQ(AppConstants::languageCode, c.expectedCode);
    // Only the language part is compared: "tr_TR" gives "tr".
    EXPECT_EQ(LocalizationScope::instance().locale().name().left(2), c.expectedCode);
    ASSERT_NE(app.state().navigator(), nullptr);
    EXPECT_NE(qobject_cast<SplashPage*>(app.state().navigator()->currentPage()), nullptr);
}

// With nothing stored, tr_TR gives Turkish and de_DE, which is not offered, gives English. A
// stored "de" on a Turkish platform also gives English: a stored choice that is not offered does
// not fall back to the platform.
INSTANTIATE_TEST_SUITE_P(Table, MyAppLocaleTest,
                         ::testing::Values(RootLocaleCase{std::nullopt, "tr_TR", "tr"},
                                           RootLocaleCase{std::nullopt, "de_DE", "en"},
                                           RootLocaleCase{std::nullopt, "en_US", "en"},
                                           RootLocaleCase{QString("en"), "tr_TR", "en"},
                                           RootLocaleCase{QString("tr"), "de_DE", "tr"},
                                           RootLocaleCase{QString(""), "tr_TR", "tr"},
                                           RootLocaleCase{QString(""), "de_DE", "en"},
                                           RootLocaleCase{QString("de"), "tr_TR", "en"}));

} // namespace
} // namespace merova

/*
 * Tests the drawer menu, the pages it leads to, the terms dialog of the about page and a language
 * change in the running application. DrawerTest opens a store in a temporary folder and points the
 * service address at a canned HTTP server; RunningAppTest adds an engine and the whole application
 * on top. Constants, secure storage and the localization scope are shared static state, so a
 * fixture has to prepare them before it builds a widget. Network answers arrive through the event
 * loop, which is why checks that depend on them first wait for a signal or a condition.
 */
#include "engine/engine.h"
#include "helpers/secure_storage_helper.h"
#include "languages/locale_root.h"
#include "languages/localization_scope.h"
#include "my_app.h"
#include "screens/about_us_page.h"
#include "screens/home_page.h"
#include "screens/kvkk_dialog.h"
#include "screens/screen_routes.h"
#include "screens/settings_page.h"
#include "services/api_service.h"
#include "state/app_context.h"
#include "utilities/app_constants.h"
#include "utilities/app_version.h"
#include "widgets/drawer_menu.h"
#include "widgets/navigator.h"
#include "widgets/safe_text_browser.h"
#include "widgets/theme/theme.h"

#include "support/await_task.h"
#include "support/http_server.h"
#include "support/png_bytes.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoroTask>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace merova {
namespace {

// Upper limit for one wait, in milliseconds. A wait ends as soon as its condition holds, so the
// generous value costs time only when a test fails.
constexpr int kWait = 10000;

// Asks for the terms text through a service that lives in the coroutine as long as the request.
QCoro::Task<> requestTerms() {
    co_await ApiService().getKvkkText();
}

// A fresh store, profile and language for every test; the test server stands in for the service.
class DrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a store
        // or server that did not start.
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(SecureStorageHelper::initialize(m_folder.path()));
        // The reset comes before the assignments below, so it cannot undo the address and language
        // the test relies on.
        AppConstants::resetForTests();
        ASSERT_TRUE(m_server.isRunning());
        AppConstants::baseUrl = m_server.apiBase();
        // A fixed language lets tests compare literal texts such as "Version".
        AppConstants::languageCode = QStringLiteral("en");
    }
    void TearDown() override { AppConstants::resetForTests(); }

    // A navigator whose first page holds a drawer, as the home screen does.
    struct DrawerHost {
        Navigator navigator;
        // Neither pointer owns its widget: the navigator takes the page over, and the drawer is a
        // Qt child of the page. Once logout has replaced the page, the pointer is only good for
        // comparing.
        QWidget* page = nullptr;
        DrawerMenu* drawer = nullptr;
    };
    std::unique_ptr<DrawerHost> hostDrawer() {
        auto host = std::make_unique<DrawerHost>();
        auto page = std::make_unique<QWidget>();
        // Saved before the move below, which leaves the local unique_ptr null.
        host->page = page.get();
        host->drawer = new DrawerMenu(page.get());
        // The page is both the starting widget for openRoute and the context of the connection, so
        // Qt drops the connection when the page is destroyed and the captured pointer is not used
        // afterwards.
        QObject::connect(host->drawer, &DrawerMenu::routeRequested, host->page,
                         [page = host->page](const Route& route) { openRoute(page, route); });
        host->navigator.replace(std::move(page));
        host->navigator.resize(1280, 720);
        host->navigator.show();
        return host;
    }

    // gtest builds a new fixture object for each test, so every test starts with an empty folder,
    // which is removed together with the fixture.
    QTemporaryDir m_folder;
    test::CannedHttpServer m_server;
};

// Covers a good picture, an address without an answer, bytes that are no picture, and no address.
// photoSettled has to arrive after failures too, since the test waits for it whenever there is an
// address.
TEST_F(DrawerTest, ShowsTheProfileAndItsPhotoOrAnEmptyCircle) {
    m_server.answer("GET /photo.png",
                    {200, test::pngBytes(Qt::blue, QSize(8, 8)).toStdString(), "image/png"});
    m_server.answer("GET /broken.png", {200, "not a picture", "image/png"});
    struct Case {
        QString photoPath; // empty: no photo address
        bool loaded;
    };
    for (const Case& c : {Case{"/photo.png", true}, Case{"/missing.png", false}, Case{"/broken.png", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.photoPath.toStdString());
        AppConstants::userFirstName = QStringLiteral("Ayşe");
        AppConstants::userLastName = QStringLiteral("Yılmaz");
        AppConstants::userEmail = QStringLiteral("ayse@example.com");
        AppConstants::userProfilePhotoUrl =
            c.photoPath.isEmpty() ? QString() : m_server.origin() + c.photoPath;
        // One server serves all four cases and its list keeps growing, so the requests are counted
        // as a difference: the third case goes from 2 to 3, and the last one, without an address,
        // stays at 3.
        const auto requestsBefore = m_server.requests().size();
        DrawerMenu drawer;
        QSignalSpy settled(&drawer, &DrawerMenu::photoSettled);
        EXPECT_EQ(drawer.accountName(), QStringLiteral("Ayşe Yılmaz"));
        EXPECT_EQ(drawer.accountEmail(), QStringLiteral("ayse@example.com"));
        if (!c.photoPath.isEmpty()) {
            // QSignalSpy::wait() reports only emissions during the wait, so a signal already
            // recorded has to be accepted through count().
            ASSERT_TRUE(settled.count() > 0 || settled.wait(kWait));
        }
        EXPECT_EQ(!drawer.photo().isNull(), c.loaded);
        EXPECT_EQ(m_server.requests().size() - requestsBefore, c.photoPath.isEmpty() ? 0u : 1u);
        // The circle is drawn either way.
        EXPECT_FALSE(drawer.grab().isNull());
    }
}

TEST_F(DrawerTest, EntriesOpenTheirPagesOverTheCurrentOne) {
    struct Case {
        const char* name;
        // A pointer to a member getter, because the drawer it is called on is built anew inside
        // the loop.
        QPushButton* (DrawerMenu::*entry)() const;
        std::function<bool(QWidget*)> isExpectedPage;
    };
    const std::vector<Case> cases{
        {"home", &DrawerMenu::homeEntry,
         [](QWidget* page) {
             auto* home = qobject_cast<HomePage*>(page);
             return home && home->title() == QStringLiteral("Merova");
         }},
        {"about", &DrawerMenu::aboutEntry,
         [](QWidget* page) { return qobject_cast<AboutUsPage*>(page) != nullptr; }},
        {"settings", &DrawerMenu::settingsEntry,
         [](QWidget* page) { return qobject_cast<Settings*>(page) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = hostDrawer();
        // Keyboard: the entry takes focus and Space activates it.
        QPushButton* entry = (host->drawer->*c.entry)();
        entry->setFocus();
        QTest::keyClick(entry, Qt::Key_Space);
        // Depth 2 shows that the route was pushed over the first page and did not replace it. The
        // pop below depends on that, hence the assertion.
        ASSERT_EQ(host->navigator.depth(), 2);
        EXPECT_TRUE(c.isExpectedPage(host->navigator.currentPage()));
        // The page below keeps its drawer.
        ASSERT_TRUE(host->navigator.pop());
        // Comparing addresses shows that the same page came back, not a new one of the same kind.
        EXPECT_EQ(host->navigator.currentPage(), host->page);
        EXPECT_TRUE(host->drawer->isVisible());
    }
}

TEST_F(DrawerTest, LogoutEndsTheSessionAndLeavesTheScreen) {
    // Stored first, so that finding no token at the end proves that logout removed it.
    SecureStorageHelper::saveValue(StoreKeys::userToken, QStringLiteral("token"));
    auto host = hostDrawer();
    QTest::mouseClick(host->drawer->logoutEntry(), Qt::LeftButton);
    MEROVA_TRY_VERIFY(host->navigator.currentPage() != host->page, kWait);
    // Depth 1 with a different page means the old screen was replaced, so there is no page to go
    // back to.
    EXPECT_EQ(host->navigator.depth(), 1);
    EXPECT_FALSE(SecureStorageHelper::getValue(StoreKeys::userToken).has_value());
}

TEST_F(DrawerTest, DrawerTabOrderFollowsTheEntries) {
    auto host = hostDrawer();
    host->navigator.activateWindow();
    DrawerMenu* drawer = host->drawer;
    drawer->homeEntry()->setFocus();
    std::vector<QWidget*> order{drawer->homeEntry()};
    // Three steps from the home entry make a list of four. Any other widget sitting between two
    // entries in the focus chain would show up here and break the comparison.
    for (int i = 0; i < 3; ++i)
        order.push_back(order.back()->nextInFocusChain());
    EXPECT_EQ(order, (std::vector<QWidget*>{drawer->homeEntry(), drawer->aboutEntry(),
                                            drawer->settingsEntry(), drawer->logoutEntry()}));
}

TEST_F(DrawerTest, TabAndBacktabGoRoundTheEntriesNeverToThePageBehind) {
    auto host = hostDrawer();
    // A focusable sibling of the drawer in the same window, which ordinary Tab handling could
    // reach. The drawer is raised above it, as an open drawer lies over its page.
    auto* behind = new QPushButton(QStringLiteral("behind"), host->page);
    behind->show();
    host->drawer->raise();
    host->navigator.activateWindow();
    DrawerMenu* drawer = host->drawer;
    const std::vector<QWidget*> entries{drawer->homeEntry(), drawer->aboutEntry(), drawer->settingsEntry(),
                                        drawer->logoutEntry()};

    drawer->homeEntry()->setFocus();
    // Eight steps are two full rounds: step 1 expects entry 1 (about), step 4 wraps to entry 0
    // (home), and step 8 ends on home again, where the backward loop starts.
    for (int step = 1; step <= 8; ++step) {
        QTest::keyClick(drawer->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(drawer->focusWidget(), entries[step % 4]) << "Tab " << step;
    }
    for (int step = 1; step <= 8; ++step) {
        QTest::keyClick(drawer->focusWidget(), Qt::Key_Backtab);
        // Counting down from 8 keeps the index from going negative: step 1 gives 7 % 4 = 3
        // (logout), step 4 gives 0 (home).
        EXPECT_EQ(drawer->focusWidget(), entries[(8 - step) % 4]) << "Backtab " << step;
    }
    EXPECT_FALSE(behind->hasFocus());
}

// The order matters beyond display: the language test below chooses English by index 1.
TEST(LanguageDataList, TurkishThenEnglishWithTheirFlags) {
    const auto& list = AppConstants::languageDataList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (LanguageListDataModel{"Türkçe", "tr", "assets/images/turkey.png"}));
    EXPECT_EQ(list[1], (LanguageListDataModel{"English", "en", "assets/images/united-states.png"}));
}

// The whole application: its root rebuilds every open screen when the settings change the language.
class RunningAppTest : public DrawerTest {
protected:
    void SetUp() override {
        DrawerTest::SetUp();
        // Stored before the application starts. The base fixture has set "en", so finding "tr" at
        // the end of SetUp proves that the application took its language from the store.
        SecureStorageHelper::saveValue(StoreKeys::selectedLanguageCode, QStringLiteral("tr"));
        m_window.resize(1280, 720);
        m_engine = std::make_unique<Engine>(EngineProject{}, &m_window);
        // The spy exists before the application does, so the first frame cannot slip by unnoticed.
        QSignalSpy frames(m_engine.get(), &Engine::framePresented);
        // The running application brings a context of its own, with the store reopened in it.
        SecureStorageHelper::flush();
        auto context = std::make_unique<AppContext>();
        ASSERT_TRUE(SecureStorageHelper::initialize(m_folder.path()));
        m_app = std::make_unique<MyApp>(*m_engine, std::move(context));
        ASSERT_TRUE(frames.wait(kWait));
        ASSERT_EQ(AppConstants::languageCode, QStringLiteral("tr"));
    }
    // The application was given a reference to the engine, and the engine a pointer to the window,
    // so they are taken down in the reverse order of building. The constants are reset last, when
    // the application is gone.
    void TearDown() override {
        m_app.reset();
        m_engine.reset();
        DrawerTest::TearDown();
    }
    // Valid only while m_app is set; a test that resets the application must not call this
    // afterwards.
    Navigator& navigator() { return *m_app->state().navigator(); }

    QWidget m_window;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<MyApp> m_app;
};

TEST_F(RunningAppTest, TheRootIsReachableFromPagesInTheEnginesView) {
    auto page = std::make_unique<QWidget>();
    QWidget* raw = page.get();
    navigator().replace(std::move(page));
    EXPECT_EQ(LocaleRoot::find(raw), static_cast<LocaleRoot*>(&m_app->state()));
    // Ends the application early to look at the state it leaves behind. TearDown resets the same
    // pointer again, which does nothing on an empty unique_ptr.
    m_app.reset();
    EXPECT_EQ(LocaleRoot::processRoot(), nullptr);
}

TEST_F(RunningAppTest, ChoosingALanguageRebuildsOpenScreensStoresItAndReachesTheNextRequest) {
    m_server.answer("GET /api/v1/Settings/TermOfUse",
                    {200, R"({"success":true,"model":{"key":"kvkk","value":"<p>metin</p>"}})"});
    auto about = std::make_unique<AboutUsPage>();
    AboutUsPage* aboutPage = about.get();
    navigator().replace(std::move(about));
    aboutPage->openDrawer();
    DrawerMenu* drawer = aboutPage->drawer();
    ASSERT_NE(drawer, nullptr);
    // Settings opens over the about page, so the about page and its drawer are still alive beneath
    // it when the language changes.
    QTest::mouseClick(drawer->settingsEntry(), Qt::LeftButton);
    auto* settings = qobject_cast<Settings*>(navigator().currentPage());
    ASSERT_NE(settings, nullptr);
    MEROVA_TRY_COMPARE(settings->languageDropDown()->currentText(), QStringLiteral("Türkçe"), kWait);
    EXPECT_EQ(settings->titleText(), QStringLiteral("Ayarlar"));
    EXPECT_EQ(drawer->aboutEntry()->text(), QStringLiteral("Hakkında"));

    // Keyboard choice of the second entry.
    QComboBox* dropDown = settings->languageDropDown();
    dropDown->setFocus();
    // Taken while the language is still Turkish, to show further down that the text really
    // changed.
    const QString aboutBefore = aboutPage->kvkkLink()->text();
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // signal is sent by hand after the index is set.
    dropDown->setCurrentIndex(1);
    emit dropDown->activated(1);

    // No wait stands between the signal and these checks: texts, store and language code all have
    // to be up to date when the handler returns.
    EXPECT_EQ(settings->titleText(), QStringLiteral("Settings"));
    EXPECT_EQ(drawer->aboutEntry()->text(), QStringLiteral("About"));
    EXPECT_EQ(aboutPage->kvkkLink()->text(),
              QStringLiteral("Membership and Personal Data Protection Agreement"));
    EXPECT_NE(aboutPage->kvkkLink()->text(), aboutBefore);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), QStringLiteral("en"));
    EXPECT_EQ(AppConstants::languageCode, QStringLiteral("en"));

    EXPECT_TRUE(test::awaitTask(requestTerms(), kWait));
    // The about page asks for the same address by itself, so the last request is examined: the one
    // sent after the change.
    const auto requests = m_server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/api/v1/Settings/TermOfUse");
    EXPECT_EQ(requests.back().contentLanguage, "en");

    // Choosing the language in force again still stores it and rebuilds.
    SecureStorageHelper::deleteValue(StoreKeys::selectedLanguageCode);
    // The spy starts after the first change, so a count of 1 belongs to the second choice alone.
    // The stored value was deleted just before, so finding "en" again proves a new write.
    QSignalSpy rebuilt(&LocalizationScope::instance(), &LocalizationScope::localeChanged);
    emit dropDown->activated(1);
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(SecureStorageHelper::getValue(StoreKeys::selectedLanguageCode), QStringLiteral("en"));
}

TEST_F(RunningAppTest, SettingsBackLeadsToAFreshHomeScreen) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        // Each round starts from a plain widget with Settings on top, at depth 2. Going back must
        // end at depth 1 on a HomePage, so a mere pop, which would uncover the plain widget, is
        // not enough.
        navigator().replace(std::make_unique<QWidget>());
        navigator().push(std::make_unique<Settings>());
        auto* settings = qobject_cast<Settings*>(navigator().currentPage());
        ASSERT_NE(settings, nullptr);
        if (byKey)
            QTest::keyClick(settings, Qt::Key_Escape);
        else
            QTest::mouseClick(settings->backButton(), Qt::LeftButton);
        EXPECT_EQ(navigator().depth(), 1);
        auto* home = qobject_cast<HomePage*>(navigator().currentPage());
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->title(), QStringLiteral("Merova"));
    }
}

TEST_F(DrawerTest, AboutShowsTheVersionLineBeforeAndAfterItIsRead) {
    AboutUsPage page;
    EXPECT_EQ(page.versionLine(), QStringLiteral("Version"));
    // current() is an optional that stays empty until the version has been read. The page was
    // built before that, so it has to pick the version up later.
    MEROVA_TRY_VERIFY(AppVersion::current().has_value(), kWait);
    EXPECT_EQ(page.versionLine(), QStringLiteral("Version ") + *AppVersion::current());
    EXPECT_FALSE(AppVersion::current()->isEmpty());
}

TEST_F(DrawerTest, AboutKeepsTheTextOnlyFromASuccessfulAnswer) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        // Without a value, the page must hold no text. The "success false" case does carry a text,
        // so the flag alone has to be enough to discard it.
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"success", 200, R"({"success":true,"model":{"key":"k","value":"<p>Metin</p>"}})",
         QString("<p>Metin</p>")},
        {"success false", 200, R"({"success":false,"model":{"key":"k","value":"<p>x</p>"}})", std::nullopt},
        {"no value", 200, R"({"success":true,"model":{"key":"k"}})", std::nullopt},
        {"server error", 500, "{}", std::nullopt},
        {"not json", 200, "<html>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page is built, because the page sends its request without being asked.
        m_server.answer("GET /api/v1/Settings/TermOfUse", {c.status, c.body});
        const auto requestsBefore = m_server.requests().size();
        AboutUsPage page;
        MEROVA_TRY_VERIFY(m_server.requests().size() > requestsBefore, kWait);
        // A text that arrives can be waited for, but one that must stay away cannot, so the
        // failing cases run a second request to its end first.
        if (c.expected) {
            MEROVA_TRY_COMPARE(page.state().kvkkText(), c.expected, kWait);
        } else {
            // A later request of the same run settles the first one's answer.
            EXPECT_TRUE(test::awaitTask(page.state().getKvkkText(), kWait));
            EXPECT_EQ(page.state().kvkkText(), std::nullopt);
        }
    }
}

TEST_F(DrawerTest, TheDialogShowsTheTextHeldWhenItOpens) {
    m_server.answer("GET /api/v1/Settings/TermOfUse",
                    {200, R"({"success":true,"model":{"key":"k","value":"<p>Kişisel veri metni</p>"}})"});
    QWidget window;
    window.resize(1000, 800);
    auto* page = new AboutUsPage(&window);
    window.show();
    // Opened without waiting for the answer, so the dialog has no text to show yet.
    KvkkDialog* early = page->openKvkkDialog();
    EXPECT_TRUE(early->textView()->toPlainText().isEmpty());
    EXPECT_EQ(early->textView()->size(), QSize(850, 440));
    QTest::mouseClick(early->closeButton(), Qt::LeftButton);
    MEROVA_TRY_VERIFY(page->state().kvkkText().has_value(), kWait);
    // A second dialog is opened because the text is taken at opening. The view parses the markup,
    // so the <p> tags are absent from the plain text.
    KvkkDialog* later = page->openKvkkDialog();
    EXPECT_EQ(later->textView()->toPlainText(), QStringLiteral("Kişisel veri metni"));
    later->close();
}

// What has the keyboard shows it: the terms text a frame of the focus colour, the open language
// list its highlighted entry on the focus colour.
TEST_F(DrawerTest, TheTermsTextAndTheOpenLanguageListShowWhereTheKeyboardIs) {
    QWidget window;
    window.resize(1000, 800);
    auto* page = new AboutUsPage(&window);
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus only within an active window, so hasFocus() below would fail without
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    KvkkDialog* dialog = page->openKvkkDialog();
    QWidget* text = dialog->textView();
    // Grabs the view anew on each call and reads the leftmost pixel at half height, where only a
    // frame can be: for a height of 440, the pixel (0, 220).
    const auto edge = [text] { return text->grab().toImage().pixelColor(0, text->height() / 2); };
    // Focus goes elsewhere first, to show that the frame is absent without it.
    dialog->closeButton()->setFocus(Qt::TabFocusReason);
    EXPECT_NE(edge(), QColor(theme::colour::blue));
    text->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(text->hasFocus());
    EXPECT_EQ(edge(), QColor(theme::colour::blue));
    dialog->close();

    Settings settings;
    settings.resize(800, 600);
    settings.show();
    settings.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
    QComboBox* list = settings.languageDropDown();
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Space);
    QAbstractItemView* entries = list->view();
    MEROVA_TRY_VERIFY(entries->isVisible(), kWait);
    // The list has two entries and does not wrap, so Down ends on row 1 from either row and Up
    // then ends on row 0, whichever language was selected at first.
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        QTest::keyClick(entries, row == 1 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(entries->currentIndex().row(), row);
        // visualRect() uses viewport coordinates, so the picture is taken from the viewport and
        // not from the whole view.
        const QRect item = entries->visualRect(entries->currentIndex());
        const QImage picture = entries->viewport()->grab().toImage();
        // The right end of the entry in view: past its flag and its name.
        const int end = std::min(item.right(), picture.width() - 1) - 3;
        // The column is capped at the picture's last one, then moved 3 pixels inwards: an entry
        // reaching to 350 in a picture 300 wide gives 299 - 3 = 296.
        EXPECT_EQ(picture.pixelColor(end, item.center().y()), QColor(theme::colour::blue));
        // With two rows, 1 - row is the other one, which must not be highlighted.
        const QRect other = entries->visualRect(entries->model()->index(1 - row, 0));
        EXPECT_NE(picture.pixelColor(end, other.center().y()), QColor(theme::colour::blue));
    }
    // Closes the open list before the settings page goes out of scope.
    QTest::keyClick(entries, Qt::Key_Escape);
}

} // namespace
} // namespace merova

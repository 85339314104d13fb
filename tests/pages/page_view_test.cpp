// How the pages look and take input on screen: placement of the controls in every loading state,
// drop-downs that change only on a pick, scrolling by dragging, the dark styles, texts shown in full
// and Qt's own Turkish texts shipped with the application.
#include "../home/camera_service.h"

#include "languages/localization_scope.h"
#include "screens/about_us_page.h"
#include "screens/home_page.h"
#include "screens/login_page.h"
#include "screens/settings_page.h"
#include "state/home/camera_catalog.h"
#include "utilities/app_assets.h"
#include "utilities/app_constants.h"
#include "utilities/app_version.h"
#include "widgets/camera_grid.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/pick_only_combo_box.h"

#include "support/english_session.h"
#include "support/wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

namespace merova {
namespace {

// Upper limit handed to the waiting checks below. They poll a condition that becomes true only
// after events or answers have been handled, so a passing run normally ends far sooner.
constexpr int kWait = 10000;

// A fresh store, language and camera lists; the network counts as present.
class PageViewTest : public ::testing::Test {
protected:
    // Every test starts from here. If the session can't start, the fatal assertion also keeps the
    // test body from running. The assets are read from the source tree, so MEROVA_SOURCE_DIR has
    // to be set; without it the root would become "/assets".
    void SetUp() override {
        ASSERT_TRUE(test::startEnglishSession(m_storeDir, m_service));
        ConnectivityHelper::setReachability(nullptr);
        AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
    }
    // AppConstants holds process-wide values, which would otherwise carry over into the next test.
    void TearDown() override { AppConstants::resetForTests(); }

    // Shows the page alone in a window of the given size.
    template <typename Page> Page* showPage(QWidget& window, QSize size = {1280, 720}) {
        // The page becomes a child of the window, which deletes it. The returned pointer is
        // therefore valid only while the caller's window lives.
        Page* page = nullptr;
        // HomePage takes a title before its parent, the other pages only a parent. The branch that
        // isn't chosen is never instantiated, so each page type needs just its own constructor
        // form.
        if constexpr (std::is_same_v<Page, HomePage>)
            page = new HomePage(QStringLiteral("Merova"), &window);
        else
            page = new Page(&window);
        // The window has no layout, so the page wouldn't follow its size and both have to be
        // resized.
        window.resize(size);
        page->resize(size);
        window.show();
        page->show();
        return page;
    }

    QTemporaryDir m_storeDir;
    test::CameraService m_service;
};

// The drop-down's distance below the top bar of the home screen.
int gapUnderTopBar(HomePage& page) {
    // Both edges are mapped into the page's coordinates, since the two widgets may have different
    // parents. The bar's height is the first row below it, so touching widgets give 0; a bar
    // ending at 56 and a box starting at 68 give 12.
    const auto* bar = page.findChild<QWidget*>(QStringLiteral("homeTopBar"));
    const int barBottom = bar->mapTo(&page, QPoint(0, bar->height())).y();
    return page.categoryBox()->mapTo(&page, QPoint(0, 0)).y() - barBottom;
}

// The position must not depend on whether the grid below is shown. Each case opens a new page,
// brings it to one loading state and measures the same distances.
TEST_F(PageViewTest, HomeDropDownStaysRightUnderTheTopBarWhateverTheCameraList) {
    struct Case {
        const char* name;
        const char* streamMode; // nullptr: looked at before any answer
    };
    const Case cases[] = {{"before the first answer", nullptr},
                          {"after a failed list", "http-500"},
                          {"after a list that is no success", "success-false"},
                          {"after a list", "ok"}};
    m_service.setCategories(2);
    m_service.setCameras(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.streamMode)
            m_service.setStreamMode(c.streamMode);
        // Counted before the page exists, so that requests made by earlier cases are not taken for
        // this page's own. With 5 recorded so far, the search below starts at the sixth.
        const size_t earlier = m_service.requests().size();
        QWidget window;
        auto* page = showPage<HomePage>(window);
        if (c.streamMode) {
            const auto askedForCameras = [this, earlier] {
                const auto requests = m_service.requests();
                // The start is capped at the list's size, because an iterator moved past the end
                // would be undefined behaviour.
                return std::any_of(
                    requests.begin() + std::min(earlier, requests.size()), requests.end(),
                    [](const auto& r) { return QString::fromStdString(r.path).endsWith("/Stream"); });
            };
            // A hidden loading indicator alone proves nothing, as it is also hidden before loading
            // starts. Only together with a new camera request does it mean that the page has dealt
            // with the answer.
            MEROVA_TRY_VERIFY(askedForCameras() && !LoadingIndicatorDialog::instance().isDisplayed(), kWait);
        }
        // Pending layout events must be handled before any geometry is read.
        QCoreApplication::processEvents();
        // The grid is expected only after a successful list. The null check comes first because a
        // std::string can't be built from a null pointer.
        EXPECT_EQ(page->grid()->isVisible(), c.streamMode && std::string(c.streamMode) == "ok");
        const auto* bar = page->findChild<QWidget*>(QStringLiteral("homeTopBar"));
        // With the grid hidden there is spare height on the page; the bar must not be stretched to
        // fill it.
        EXPECT_EQ(bar->height(), bar->sizeHint().height());
        EXPECT_EQ(gapUnderTopBar(*page), 12);
        // The indicator is shared by all cases, and the first one never waits for loading to end.
        // It is taken down here so that it can't reach into the next case.
        LoadingIndicatorDialog::instance().dismiss();
    }
}

// A drop-down with three entries, the second chosen.
struct ThreeEntries {
    PickOnlyComboBox box;
    ThreeEntries() {
        box.addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Echo")});
        // The middle entry leaves room on both sides, so a step up (to 0) or down (to 2) would
        // show as a changed index.
        box.setCurrentIndex(1);
        box.resize(200, 50);
        box.show();
        box.setFocus();
    }
};

TEST_F(PageViewTest, ClosedDropDownIgnoresWheelAndNavigationKeys) {
    struct Input {
        const char* name;
        std::function<void(QComboBox&)> send;
    };
    // The delta is in eighths of a degree, so 120 is one ordinary wheel notch, and a negative
    // value turns towards the user. The event is sent, not posted, so it has been handled when the
    // call returns.
    const auto wheel = [](int delta) {
        return [delta](QComboBox& box) {
            const QPointF at(box.width() / 2.0, box.height() / 2.0);
            QWheelEvent event(at, box.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&box, &event);
        };
    };
    const auto key = [](Qt::Key k) { return [k](QComboBox& box) { QTest::keyClick(&box, k); }; };
    // From index 1, Up and Home would lead to 0, Down and End to 2, and the letter E to "Echo". An
    // ordinary combo box would react to such input even while closed.
    const Input inputs[] = {{"wheel down", wheel(-120)},         {"wheel up", wheel(120)},
                            {"Down", key(Qt::Key_Down)},         {"Up", key(Qt::Key_Up)},
                            {"PageDown", key(Qt::Key_PageDown)}, {"Home", key(Qt::Key_Home)},
                            {"End", key(Qt::Key_End)},           {"a letter", key(Qt::Key_E)}};
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        // A new box for each input, so that a change caused by one can't hide or cancel that of
        // another.
        ThreeEntries entries;
        QSignalSpy activated(&entries.box, &QComboBox::activated);
        input.send(entries.box);
        EXPECT_EQ(entries.box.currentIndex(), 1);
        EXPECT_EQ(activated.count(), 0);
        // Opening the list would also be a reaction, even with the index unchanged.
        EXPECT_FALSE(entries.box.view()->isVisible());
    }
}

// The counterpart of the test above: the keyboard can still change the entry, but only by opening
// the list and confirming there.
TEST_F(PageViewTest, DropDownOpensFromTheKeyboardAndChangesOnAPick) {
    struct Opener {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Opener openers[] = {{"Space", Qt::Key_Space, Qt::NoModifier},
                              {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
                              {"F4", Qt::Key_F4, Qt::NoModifier}};
    for (const Opener& opener : openers) {
        SCOPED_TRACE(opener.name);
        ThreeEntries entries;
        QSignalSpy activated(&entries.box, &QComboBox::activated);
        QTest::keyClick(&entries.box, opener.key, opener.modifiers);
        // The next keys go to the list itself, so it has to be on screen first.
        MEROVA_TRY_VERIFY(entries.box.view()->isVisible(), kWait);
        // The list opens on the current entry, "Beta" at 1. Down moves to "Echo" at 2, and Return
        // picks it, which must be reported once.
        QTest::keyClick(entries.box.view(), Qt::Key_Down);
        QTest::keyClick(entries.box.view(), Qt::Key_Return);
        MEROVA_TRY_COMPARE(activated.count(), 1, kWait);
        EXPECT_EQ(entries.box.currentIndex(), 2);
    }
}

// Only the widget class is checked here; how that class behaves is covered by the two tests above.
TEST_F(PageViewTest, CategoryAndLanguageDropDownsChangeOnlyOnAPick) {
    QWidget homeWindow;
    auto* home = showPage<HomePage>(homeWindow);
    EXPECT_NE(qobject_cast<PickOnlyComboBox*>(home->categoryBox()), nullptr);
    QWidget settingsWindow;
    auto* settings = showPage<Settings>(settingsWindow);
    EXPECT_NE(qobject_cast<PickOnlyComboBox*>(settings->languageDropDown()), nullptr);
}

// A grid of 40 cameras, too many to show at once.
struct TallGrid {
    CameraGrid grid{nullptr};
    explicit TallGrid(QSize size = {900, 400}) {
        // Just the ids are filled, "cam-0" to "cam-39", so a played camera can be told by its
        // position.
        QVector<StreamListResponseModel::Model> cameras(40);
        for (int i = 0; i < cameras.size(); ++i)
            cameras[i].id = QStringLiteral("cam-%1").arg(i);
        grid.resize(size);
        grid.show();
        grid.setCameras(cameras);
    }
};

// Both halves press on the same play button, so movement between press and release is the only
// thing that separates a drag from a click.
TEST_F(PageViewTest, DraggingTheGridScrollsItAndAPressWithoutMovementStaysAClick) {
    TallGrid tall;
    QWidget* viewport = tall.grid.viewport();
    QSignalSpy played(&tall.grid, &CameraGrid::playRequested);
    const QPoint play = tall.grid.playButtonRect(0).center();

    QTest::mousePress(viewport, Qt::LeftButton, {}, play);
    // Moving up by 150 pulls the content along and scrolls down by the same 150. The button thus
    // ends under the pointer again, and the release lands on it without counting as a click.
    QTest::mouseMove(viewport, play - QPoint(0, 150));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, play - QPoint(0, 150));
    EXPECT_EQ(tall.grid.verticalScrollBar()->value(), 150);
    EXPECT_EQ(played.count(), 0) << "the end of a drag is no click";

    // Back at the top, the button is again at the point measured before the drag.
    tall.grid.verticalScrollBar()->setValue(0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, play);
    // Fatal, because reading the first signal below needs at least one.
    ASSERT_EQ(played.count(), 1);
    EXPECT_EQ(played.at(0).at(0).toString(), QStringLiteral("cam-0"));
    EXPECT_EQ(tall.grid.verticalScrollBar()->value(), 0);
}

TEST_F(PageViewTest, AboutPageScrollsAsAWholeByDraggingItsText) {
    QWidget window;
    // The low window makes the content taller than the view, so there is something to scroll.
    auto* page = showPage<AboutUsPage>(window, {1280, 250});
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The range must exceed the 60 pixels dragged below, or the value would stop at the maximum.
    MEROVA_TRY_VERIFY(scroll->verticalScrollBar()->maximum() > 60, kWait);
    auto* presentation = page->findChild<QLabel*>(QStringLiteral("aboutPresentation"));
    const QPoint start = presentation->rect().center();
    QTest::mousePress(presentation, Qt::LeftButton, {}, start);
    QTest::mouseMove(presentation, start - QPoint(0, 60));
    QTest::mouseRelease(presentation, Qt::LeftButton, {}, start - QPoint(0, 60));
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 60);
}

// Guards the exception to drag scrolling: a press inside a text field belongs to the field.
TEST_F(PageViewTest, DraggingInATextFieldSelectsTextInsteadOfScrolling) {
    QWidget window;
    auto* page = showPage<LoginPage>(window, {1280, 300});
    auto* scroll = page->findChild<QScrollArea*>();
    // Yields null instead of reading out of range if the page has no text field; the assertion
    // below then stops the test.
    auto* email = page->findChildren<QLineEdit*>().value(0);
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(email, nullptr);
    email->setText(QStringLiteral("someone@example.com"));
    const int before = scroll->verticalScrollBar()->value();
    // From the middle of the text to beyond the field's right end, leaving it upwards.
    const QPoint middle(email->width() / 2, email->height() / 2);
    // The upward part of the movement is what would scroll the page if the drag were taken for
    // scrolling.
    const QPoint beyond(email->width() + 20, -40);
    QTest::mousePress(email, Qt::LeftButton, {}, middle);
    QTest::mouseMove(email, beyond);
    QTest::mouseRelease(email, Qt::LeftButton, {}, beyond);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), before);
    EXPECT_TRUE(email->hasSelectedText());
}

// The share of the picture's pixels that are close to white.
double whiteShare(const QImage& image) {
    // Grey levels run from 0 to 255, and those above 200 count. In a 40 by 40 picture, 160 such
    // pixels give 160 / 1600 = 0.1. A null picture gives 1.0, so a failed grab fails the darkness
    // checks instead of passing them, and nothing is divided by zero.
    int white = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            white += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    }
    return image.isNull() ? 1.0 : double(white) / (image.width() * image.height());
}

TEST_F(PageViewTest, HoveredMenuButtonAndGridScrollBarStayDarkOnTheBlackPage) {
    QWidget window;
    auto* home = showPage<HomePage>(window);
    QToolButton* menu = home->menuButton();
    // Sets the state that styles read as hovering, so the real pointer need not be moved.
    menu->setAttribute(Qt::WA_UnderMouse, true);
    const double hovered = whiteShare(menu->grab().toImage());
    EXPECT_LT(hovered, 0.4) << "hovered menu button is a light block";

    TallGrid tall;
    QScrollBar* bar = tall.grid.verticalScrollBar();
    // The bar appears only once the grid has worked out that its 40 cameras don't fit.
    MEROVA_TRY_VERIFY(bar->isVisible(), kWait);
    EXPECT_LT(whiteShare(bar->grab().toImage()), 0.1) << "light scroll bar on the black grid";
}

TEST_F(PageViewTest, AboutTextsShowInFullInBothLanguages) {
    for (const auto language : {QLocale::English, QLocale::Turkish}) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        // The language is set before the page is built, so the labels get their texts and sizes in
        // it from the start.
        LocalizationScope::instance().setLocale(QLocale(language));
        QWidget window;
        auto* page = showPage<AboutUsPage>(window, {1280, 720});
        QCoreApplication::processEvents();
        for (const char* name : {"aboutPresentation", "aboutMaker"}) {
            SCOPED_TRACE(name);
            auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr);
            // A wrapped text needs a height that depends on its width; a label lower than that
            // would cut off its last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            // The height check alone would accept a very narrow but tall label.
            EXPECT_GT(label->width(), 600) << "the text is squeezed into a narrow column";
        }
    }
}

TEST_F(PageViewTest, QtTurkishCatalogueShipsBesideTheApplicationAndIsPreferred) {
    const QDir shipped(qEnvironmentVariable("MEROVA_BIN_DIR") + QStringLiteral("/data/translations"));
    ASSERT_TRUE(QFileInfo::exists(shipped.filePath(QStringLiteral("qtbase_tr.qm"))))
        << "missing in " << shipped.path().toStdString();

    // The folder is set before the language, so that it is in place when the Turkish texts are
    // looked up.
    LocalizationScope::instance().setQtTranslationsFolder(shipped.path());
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish));
    // Compares the folder of the loaded file with the shipped one, both as absolute paths, so a
    // relative MEROVA_BIN_DIR makes no difference.
    EXPECT_EQ(QFileInfo(LocalizationScope::instance().qtTranslationsFile()).absolutePath(),
              QFileInfo(shipped.path()).absoluteFilePath());

    // Going back to English makes the next switch to Turkish a real change, this time with a
    // folder that holds no catalogue.
    LocalizationScope::instance().setLocale(QLocale(QLocale::English));
    QTemporaryDir empty;
    LocalizationScope::instance().setQtTranslationsFolder(empty.path());
    LocalizationScope::instance().setLocale(QLocale(QLocale::Turkish));
    EXPECT_FALSE(LocalizationScope::instance().qtTranslationsFile().isEmpty())
        << "without a shipped catalogue, Qt's installed one is used";
}

} // namespace
} // namespace merova

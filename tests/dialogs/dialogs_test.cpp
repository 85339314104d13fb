/*
 * Drives the progress, network and personal data dialogs and the snack bar over a shown main
 * window, and checks what is drawn where, who has the keyboard focus and what closes them. The
 * shared fixture supplies the window, its screen and a fake network that starts out down; setting
 * its reachable flag stands for the network coming back. Tests that cover the three dialogs alike
 * loop over dialogOpeners(): open, check, close, then flush the pending deletes so that the next
 * round starts clean. The progress dialog, the current snack bar and the language are reached
 * through process-wide accessors, not owned by the fixture.
 */
#include "languages/localization_scope.h"
#include "utilities/app_assets.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/navigator.h"
#include "widgets/network_error_dialog.h"
#include "widgets/safe_text_browser.h"
#include "widgets/snack_bar.h"

#include "dialog_openers.h"
#include "support/fake_reachability.h"
#include "support/wait.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace merova {
namespace {

constexpr int kWaitMs = 5000;
// Expected after a failed retry in English as well as in Turkish, so it is a constant here and not
// looked up by language.
const QString kActivateConnection = QStringLiteral("Lütfen internet bağlantınızı aktif ediniz.");

// Deletes at once what deleteLater() has queued, for any receiver. processEvents() alone does not
// do this for objects queued at the current event loop level, so closed dialogs could linger into
// the next round.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Collects the label texts below a widget in child order. Labels without text, such as one that
// shows an image, are left out, so a comparison with the result covers the complete wording of a
// dialog.
QStringList labelTexts(const QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// A main window with one screen in it, a fake reachability plug-in and English texts.
class DialogsTest : public test::DialogScreenTest {
protected:
    void setLanguage(QLocale::Language language) {
        LocalizationScope::instance().setLocale(QLocale(language));
    }

    // Leaves out dialogs that are closed but still wait for their deletion, so the size of the
    // list is the number of network dialogs up. It needs m_window to exist.
    QList<NetworkErrorDialog*> visibleNetworkDialogs() const {
        QList<NetworkErrorDialog*> dialogs;
        for (NetworkErrorDialog* dialog : m_window->findChildren<NetworkErrorDialog*>())
            if (dialog->isVisible())
                dialogs << dialog;
        return dialogs;
    }

    // Every dialog on screen, whatever kind: windows of their own and dialogs drawn inside windows.
    QList<QDialog*> visibleDialogs() const {
        QList<QDialog*> dialogs;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialogs << dialog;
            // A dialog with a window of its own can also be the child of another widget. The outer
            // loop has already met it as a top-level widget, so it is skipped here and not counted
            // twice.
            for (QDialog* dialog : widget->findChildren<QDialog*>())
                if (!dialog->isWindow() && dialog->isVisible())
                    dialogs << dialog;
        }
        return dialogs;
    }

    // A click as the window system delivers it: to whatever is drawn at that point of the window.
    void clickInWindow(QPoint pointInWindow) {
        // Sent to the native window handle, so Qt itself looks up the widget under the point. A
        // click sent to a widget would reach it even when a dialog covers it. The window must have
        // been shown, or it has no handle.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, pointInWindow);
        QCoreApplication::processEvents();
    }

    // The widget drawn at a point of the window (the topmost one).
    QWidget* drawnAt(QPoint pointInWindow) const { return m_window->childAt(pointInWindow); }
};

using test::holds;

TEST_F(DialogsTest, DismissWithoutShowDoesNothingAndShowStillWorksAfterIt) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.dismiss();
    progress.dismiss();
    EXPECT_FALSE(progress.isDisplayed());
    EXPECT_TRUE(visibleDialogs().isEmpty());

    // The two dismisses before this must not be counted against later shows. The dialog is left up
    // on purpose of the check; it is a child of the window and goes with it in TearDown.
    progress.show(m_screen);
    EXPECT_TRUE(progress.isDisplayed());
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_EQ(progress.context(), m_screen);
}

// Shows are not counted: the second one keeps the dialog that is up, even for another screen, and
// a single dismiss ends it.
TEST_F(DialogsTest, TwoShowsOpenOneDialogThatOneDismissCloses) {
    auto& progress = LoadingIndicatorDialog::instance();
    auto* otherScreen = new QWidget(m_window.get());
    progress.show(m_screen);
    QPointer<QWidget> first = progress.dialog();
    progress.show(otherScreen);
    EXPECT_EQ(progress.dialog(), first.data());
    EXPECT_EQ(visibleDialogs().size(), 1);

    progress.dismiss();
    EXPECT_FALSE(progress.isDisplayed());
    EXPECT_EQ(progress.dialog(), nullptr);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    // The accessor returns null straight after the dismiss, while the dialog object itself may be
    // deleted a little later, hence the wait.
    MEROVA_TRY_VERIFY(first.isNull(), kWaitMs);
    progress.dismiss(); // an extra dismiss is harmless
    EXPECT_FALSE(progress.isDisplayed());
}

TEST_F(DialogsTest, DismissRightAfterShowLeavesNothingOpenOnLaterTurns) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.show(m_screen);
    progress.dismiss();
    // Lets the event loop run for a while, so that anything the show had put off until a later
    // turn would appear and be caught.
    QTest::qWait(50);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_FALSE(progress.isDisplayed());
}

TEST_F(DialogsTest, ProgressDialogGoneWithItsWindowDoesNotBlockTheNextShow) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.show(m_screen);
    // Deletes the progress dialog along with its parent window, without a dismiss. The instance
    // has to notice this by itself, or the next show would take the dialog as still up.
    m_window.reset();
    EXPECT_FALSE(progress.isDisplayed());

    QWidget otherWindow;
    otherWindow.show();
    progress.show(&otherWindow);
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_EQ(progress.dialog()->parentWidget(), &otherWindow);
    EXPECT_TRUE(progress.dialog()->isVisible());
    // Closes the dialog before otherWindow, a local variable and its parent, goes out of scope.
    progress.dismiss();
    m_window = std::make_unique<QWidget>(); // for TearDown
}

// Both dialogs refuse every way a user has of closing them.
TEST_F(DialogsTest, UserCannotCloseEitherDialog) {
    struct Attempt {
        const char* name;
        std::function<void(QDialog*)> run;
    };
    // Each attempt is made on both dialogs while both are up, which gives eight checks. QDialog
    // routes Escape and a close request through reject(), and calling reject() directly covers
    // that step by itself.
    const Attempt attempts[] = {
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close request", [](QDialog* d) { EXPECT_FALSE(d->close()); }},
        {"reject", [](QDialog* d) { d->reject(); }},
        {"click outside",
         [this](QDialog*) {
             // The point lies in the corner of the window, away from the card in the middle. This
             // attempt ignores the dialog it is given.
             QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, {5, 5});
         }},
    };

    LoadingIndicatorDialog::instance().show(m_screen);
    auto* progress = qobject_cast<QDialog*>(LoadingIndicatorDialog::instance().dialog());
    ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    ASSERT_EQ(visibleNetworkDialogs().size(), 1);
    QDialog* network = visibleNetworkDialogs().front();
    ASSERT_NE(progress, nullptr);

    for (const Attempt& attempt : attempts) {
        for (QDialog* dialog : {progress, static_cast<QDialog*>(network)}) {
            attempt.run(dialog);
            QCoreApplication::processEvents();
            EXPECT_TRUE(dialog->isVisible()) << attempt.name << " " << dialog->metaObject()->className();
        }
    }
    EXPECT_TRUE(LoadingIndicatorDialog::instance().isDisplayed());
}

TEST_F(DialogsTest, DialogTextsFollowTheLanguageInForceWhenBuilt) {
    struct Case {
        QLocale::Language language;
        QString pleaseWait, title, hint, button;
    };
    // English comes last, so the test ends with English in force.
    const Case cases[] = {
        {QLocale::Turkish, "Lütfen bekleyiniz...", "Bağlantı Sorunu!",
         "Lütfen internet bağlantınızı kontrol ediniz.", "Bağlantıyı Kontrol Et"},
        {QLocale::English, "Please wait...", "Connection Error!", "Please check your internet connection.",
         "Check The Access"},
    };
    for (const Case& c : cases) {
        // Has to come before the dialogs are opened: they take their texts when they are built.
        setLanguage(c.language);
        auto& progress = LoadingIndicatorDialog::instance();
        progress.show(m_screen);
        ASSERT_NE(progress.dialog(), nullptr);
        EXPECT_EQ(labelTexts(progress.dialog()), QStringList{c.pleaseWait});
        progress.dismiss();

        ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
        ASSERT_EQ(visibleNetworkDialogs().size(), 1);
        NetworkErrorDialog* network = visibleNetworkDialogs().front();
        EXPECT_EQ(labelTexts(network), (QStringList{c.title, c.hint}));
        EXPECT_EQ(network->retryButton()->text(), c.button);
        // The fake network is still down, so the retry button would leave the dialog up; finish()
        // closes it without asking the network.
        network->finish();
        flushDeletes();
    }
}

TEST_F(DialogsTest, NetworkDialogShowsTheImage200Wide) {
    ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    NetworkErrorDialog* network = visibleNetworkDialogs().front();
    // Without this flag the test would pass on a dialog that has no image, since the width check
    // would then never run.
    bool found = false;
    for (const QLabel* label : network->findChildren<QLabel*>())
        if (!label->pixmap().isNull()) {
            found = true;
            EXPECT_EQ(label->pixmap().width(), 200);
        }
    EXPECT_TRUE(found);
}

TEST_F(DialogsTest, WithANetworkOrWithoutAPlugInTheCheckPassesSilently) {
    m_reachability.reachable = true;
    EXPECT_TRUE(ConnectivityHelper::checkConnection(m_screen));
    // With no plug-in set there is nothing to ask, and the check counts that as connected: it
    // returns true and opens no dialog.
    ConnectivityHelper::setReachability(nullptr);
    EXPECT_TRUE(ConnectivityHelper::checkConnection(m_screen));
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_EQ(SnackBar::current(), nullptr);
}

// The network dialog opens while the progress dialog is up, yet its parent is the window.
// Dismissing the progress dialog therefore does not take the network dialog with it.
TEST_F(DialogsTest, ProgressThenNoNetworkEndsWithTheNetworkDialogAloneAfterDismiss) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.show(m_screen);
    EXPECT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    progress.dismiss();

    const QList<QDialog*> open = visibleDialogs();
    ASSERT_EQ(open.size(), 1);
    EXPECT_NE(qobject_cast<NetworkErrorDialog*>(open.front()), nullptr);
    EXPECT_EQ(open.front()->parentWidget(), m_window.get());

    // The dialog left behind still answers its button.
    m_reachability.reachable = true;
    // The click is handled before mouseClick() returns, so the dialog is already hidden on the
    // next line, without a wait.
    QTest::mouseClick(visibleNetworkDialogs().front()->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(visibleDialogs().isEmpty());
}

TEST_F(DialogsTest, RetryWithTheNetworkStillDownShowsTheSameMessageInBothLanguages) {
    for (QLocale::Language language : {QLocale::English, QLocale::Turkish}) {
        setLanguage(language);
        ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
        NetworkErrorDialog* network = visibleNetworkDialogs().front();
        QTest::mouseClick(network->retryButton(), Qt::LeftButton);

        SnackBar* bar = SnackBar::current();
        ASSERT_NE(bar, nullptr) << language;
        EXPECT_EQ(bar->text(), kActivateConnection);
        EXPECT_EQ(bar->milliseconds(), 4000);
        EXPECT_EQ(bar->parentWidget(), m_window.get());
        EXPECT_TRUE(bar->isVisible());
        // A failed retry only adds the message and keeps the dialog up, so the round has to end it
        // with finish().
        EXPECT_TRUE(network->isVisible());
        network->finish();
        flushDeletes();
    }
}

TEST_F(DialogsTest, RetryWithTheNetworkUpClosesTheDialog) {
    ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    // A guarded pointer, because the dialog is hidden at once but deleted later; the last line
    // waits for it to become null.
    QPointer<NetworkErrorDialog> network = visibleNetworkDialogs().front();
    m_reachability.reachable = true;
    QTest::mouseClick(network->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_EQ(SnackBar::current(), nullptr);
    MEROVA_TRY_VERIFY(network.isNull(), kWaitMs);
}

// Unlike the progress dialog, the network dialog is not shared: each failed check opens another
// one, and a successful retry closes just the dialog whose button was pressed.
TEST_F(DialogsTest, TwoChecksWithoutNetworkStackTwoDialogsEachClosedByItsOwnButton) {
    EXPECT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    EXPECT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    const QList<NetworkErrorDialog*> dialogs = visibleNetworkDialogs();
    ASSERT_EQ(dialogs.size(), 2);
    QPointer<NetworkErrorDialog> first = dialogs[0];
    QPointer<NetworkErrorDialog> second = dialogs[1];

    m_reachability.reachable = true;
    QTest::mouseClick(second->retryButton(), Qt::LeftButton);
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->isVisible());
    QTest::mouseClick(first->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    MEROVA_TRY_VERIFY(first.isNull() && second.isNull(), kWaitMs);
}

// The message belongs to the bottom of the main window, above every dialog in it, also when the
// screen that asked has gone; a card that would reach down there is lifted clear of it.
TEST_F(DialogsTest, RetryAfterTheScreenWentShowsTheMessageAtTheBottomOfTheWindowClearOfTheDialog) {
    // The second height leaves the card less room above the message at the bottom.
    for (const int height : {600, 400}) {
        SCOPED_TRACE(height);
        m_window->resize(800, height);
        // A screen made for this round, so that it can be deleted while the fixture's own screen
        // stays usable.
        auto* screen = new QWidget(m_window.get());
        m_window->layout()->addWidget(screen);
        QCoreApplication::processEvents();
        ASSERT_FALSE(ConnectivityHelper::checkConnection(screen));
        NetworkErrorDialog* network = visibleNetworkDialogs().front();
        // The dialog outlives the screen it was opened for, as its parent is the window. The retry
        // below must then find the place for its message without that screen.
        delete screen;
        QTest::mouseClick(network->retryButton(), Qt::LeftButton);
        QCoreApplication::processEvents();

        SnackBar* bar = SnackBar::current();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), kActivateConnection);
        EXPECT_TRUE(network->isVisible());
        EXPECT_EQ(bar->parentWidget(), m_window.get());
        const QRect area = bar->geometry();
        EXPECT_EQ(area.left(), 0);
        EXPECT_EQ(area.width(), m_window->width());
        // QRect::bottom() is the last row inside the rectangle: in a window 600 high it is 599.
        EXPECT_EQ(area.bottom(), m_window->height() - 1);
        EXPECT_TRUE(holds(bar, drawnAt(area.center()))) << "the message is drawn under something";
        // Nothing drawn on the dialog's card lies under the message.
        for (QWidget* part : network->findChildren<QWidget*>()) {
            if (!part->isVisible())
                continue;
            // A widget's own geometry is relative to its parent, so each part is mapped to window
            // coordinates before it is compared with the message. The dialog itself is not among
            // the parts; its dim layer covers the whole window and would intersect the message.
            const QRect partArea(part->mapTo(m_window.get(), QPoint(0, 0)), part->size());
            EXPECT_FALSE(partArea.intersects(area))
                << part->metaObject()->className() << " at " << partArea.y() << "+" << partArea.height();
        }

        // A dialog opened after the message stays below it.
        LoadingIndicatorDialog::instance().show(network);
        QCoreApplication::processEvents();
        EXPECT_TRUE(holds(bar, drawnAt(area.center())));
        LoadingIndicatorDialog::instance().dismiss();
        network->finish();
        // Removes the message before its time is up, so that the next height is checked with a new
        // one.
        delete bar;
        flushDeletes();
    }
}

// The dialogs are drawn inside the main window, so no window of their own can stand in the way of
// closing it: the dim layer covers the window whatever its size, the card sits in the middle, and a
// page that comes into the window later stays below.
TEST_F(DialogsTest, EachDialogIsDrawnOverTheWholeWindowAndOpensNoWindowOfItsOwn) {
    for (const test::DialogOpener& opener : test::dialogOpeners()) {
        SCOPED_TRACE(opener.name);
        const test::OpenedDialog opened = opener.open(m_screen);
        ASSERT_FALSE(opened.dialog.isNull());
        QDialog* dialog = opened.dialog;
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isWindow());
        EXPECT_EQ(dialog->parentWidget(), m_window.get());
        // No modal window means that the main window is not blocked and can still receive a close
        // request.
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        QWidgetList windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                windows << widget;
        EXPECT_EQ(windows, QWidgetList{m_window.get()});

        // The window starts at 800 by 600, so both steps are real resizes, one growing and one
        // shrinking, and the next opener finds the starting size again.
        for (const QSize size : {QSize(1000, 700), QSize(800, 600)}) {
            m_window->resize(size);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->geometry(), m_window->rect());
            // The corner is outside the card, so the hit is the dialog itself; in the middle it
            // has to be a widget inside the dialog.
            EXPECT_EQ(drawnAt({3, 3}), dialog) << "the dim layer";
            const QWidget* middle = drawnAt(m_window->rect().center());
            EXPECT_TRUE(holds(dialog, middle) && middle != dialog) << "the card";
        }

        auto later = std::make_unique<QWidget>(m_window.get());
        later->setGeometry(m_window->rect());
        later->show();
        // Puts the newcomer above the dialog for the moment. The dialog has to bring itself back
        // to the top, which may take a turn of the event loop, hence the wait.
        later->raise();
        MEROVA_TRY_VERIFY(holds(dialog, drawnAt({3, 3})), kWaitMs);
        later.reset();

        opened.close();
        flushDeletes();
        EXPECT_TRUE(visibleDialogs().isEmpty());
    }
}

// The keyboard stays with the card: Tab and Backtab cycle through its controls, and the page below
// cannot take the focus while the dialog is up. Once it closes, the focus is back where it was.
TEST_F(DialogsTest, KeyboardFocusStaysOnTheCardWhileADialogIsUp) {
    // Without an active window no widget has the keyboard focus, and the checks on focusWidget()
    // would mean nothing.
    activateWindow();
    for (const test::DialogOpener& opener : test::dialogOpeners()) {
        SCOPED_TRACE(opener.name);
        m_pageEdit->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), m_pageEdit);
        const test::OpenedDialog opened = opener.open(m_screen);
        ASSERT_FALSE(opened.dialog.isNull());
        const QList<QWidget*>& cycle = opened.tabCycle;
        const auto count = cycle.size();
        MEROVA_TRY_VERIFY(QApplication::focusWidget() == cycle.front(), kWaitMs);

        // Goes one step past a full round to prove the wrap. The personal data dialog has two
        // stops, so three Tabs expect stops 1, 0 and 1; a dialog with one stop expects 0 twice.
        for (qsizetype step = 1; step <= count + 1; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), cycle[step % count]) << "Tab " << step;
        }
        const QWidget* beforeBacktab = QApplication::focusWidget();
        const auto at = cycle.indexOf(beforeBacktab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // Adding count keeps the index from going negative: from stop 0 of two, (0 + 2 - 1) % 2
        // gives 1, the last stop.
        EXPECT_EQ(QApplication::focusWidget(), cycle[(at + count - 1) % count]) << "Backtab";

        // A page that asks for the focus (a navigator showing a page does) does not get it.
        m_pageEdit->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(holds(opened.dialog, QApplication::focusWidget()));
        EXPECT_TRUE(opened.dialog->isVisible());

        opened.close();
        flushDeletes();
        EXPECT_EQ(QApplication::focusWidget(), m_pageEdit);
    }
}

// A dialog belongs to the window, not to the page it was opened over: a page that the navigator
// shows while it is up comes in below it, and gets the keyboard once the dialog has closed.
TEST_F(DialogsTest, APageTheNavigatorShowsWhileADialogIsUpStaysBelowIt) {
    for (const test::DialogOpener& opener : test::dialogOpeners()) {
        SCOPED_TRACE(opener.name);
        Navigator navigator;
        navigator.resize(800, 600);
        // The navigator needs a page before currentPage() can serve as the screen that the dialog
        // is opened over.
        navigator.replace(std::make_unique<QWidget>());
        navigator.show();
        navigator.activateWindow();
        MEROVA_TRY_VERIFY(QApplication::activeWindow() == &navigator, kWaitMs);
        const test::OpenedDialog opened = opener.open(navigator.currentPage());
        ASSERT_FALSE(opened.dialog.isNull());
        ASSERT_EQ(opened.dialog->parentWidget(), &navigator);

        auto page = std::make_unique<QLineEdit>();
        // Taken before the page is moved into the navigator, which empties the unique_ptr.
        QPointer<QWidget> later = page.get();
        navigator.push(std::move(page));
        QCoreApplication::processEvents();
        EXPECT_EQ(navigator.currentPage(), later.data());
        EXPECT_TRUE(later->isVisible());
        EXPECT_EQ(navigator.childAt(3, 3), opened.dialog.data()) << "the dim layer is on top";
        EXPECT_TRUE(holds(opened.dialog, QApplication::focusWidget()));

        opened.close();
        flushDeletes();
        // The focus goes to the page shown now, not back to the one that was current when the
        // dialog opened.
        EXPECT_EQ(QApplication::focusWidget(), later.data());
    }
}

// A click on the page under the dim layer ends on the dim layer and closes nothing; the same
// click reaches the page once the dialog has gone.
TEST_F(DialogsTest, ClicksOnTheDimLayerDoNotReachThePageBelow) {
    QSignalSpy pageClicks(m_pageButton, &QPushButton::clicked);
    // Worked out once for all rounds, which holds because this test does not resize the window.
    const QPoint onPageButton = m_pageButton->mapTo(m_window.get(), m_pageButton->rect().center());
    for (const test::DialogOpener& opener : test::dialogOpeners()) {
        SCOPED_TRACE(opener.name);
        const test::OpenedDialog opened = opener.open(m_screen);
        ASSERT_FALSE(opened.dialog.isNull());
        clickInWindow(onPageButton);
        EXPECT_EQ(pageClicks.count(), 0);
        EXPECT_TRUE(opened.dialog->isVisible());

        opened.close();
        flushDeletes();
        clickInWindow(onPageButton);
        // Shows that the point really hits the button, so the zero counted above means the click
        // was stopped and did not simply miss.
        EXPECT_EQ(pageClicks.count(), 1);
        pageClicks.clear();
    }
}

TEST_F(DialogsTest, SnackBarSitsAtTheBottomOfTheWindowAndTheNextReplacesIt) {
    // A widget deeper down than the screen, to show that the bar is placed on the window whatever
    // widget asks for it.
    auto* nested = new QWidget(m_screen);
    // A minute is far longer than the test needs, so the first bar can only disappear by being
    // replaced, not by running out of time.
    QPointer<SnackBar> first = SnackBar::show(nested, QStringLiteral("first"), 60000);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), m_window.get());

    QPointer<SnackBar> second = SnackBar::show(m_screen, QStringLiteral("second"), 60000);
    // Checked without a wait: the old bar has to be deleted by the time show() returns, so two
    // bars are never up together.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(SnackBar::current(), second.data());
    EXPECT_EQ(m_window->findChildren<SnackBar*>().size(), 1);

    for (const QSize size : {QSize(800, 600), QSize(1000, 400)}) {
        m_window->resize(size);
        QCoreApplication::processEvents();
        const QRect geometry = second->geometry();
        EXPECT_EQ(geometry.left(), 0);
        EXPECT_EQ(geometry.width(), size.width());
        EXPECT_EQ(geometry.bottom(), size.height() - 1);
        EXPECT_GT(geometry.height(), 0);
    }

    // Short enough to run out during the test; the wait ends when the bar has deleted itself, and
    // current() must then be null.
    QPointer<SnackBar> brief = SnackBar::show(m_screen, QStringLiteral("brief"), 50);
    MEROVA_TRY_VERIFY(brief.isNull(), kWaitMs);
    EXPECT_EQ(SnackBar::current(), nullptr);
    // Without a widget there is no window to put the bar on, and show() returns null.
    EXPECT_EQ(SnackBar::show(nullptr, QStringLiteral("nowhere")), nullptr);
}

TEST_F(DialogsTest, PersonalDataDialogFollowsTheWindowSoItsCloseButtonStaysOnScreen) {
    // Opens the dialog in a large window first, so that a card which kept its first size could
    // leave the close button outside the smaller window below.
    m_window->resize(1600, 1000);
    auto* dialog = new KvkkDialog(QStringLiteral("<p>text</p>"), m_screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    QCoreApplication::processEvents();

    m_window->resize(800, 600);
    const auto closeButtonInside = [&] {
        const QRect button(dialog->closeButton()->mapTo(m_window.get(), QPoint(0, 0)),
                           dialog->closeButton()->size());
        // Holds only if the whole button lies inside the window, not just a part of it.
        return m_window->rect().contains(button);
    };
    // The layout may need some turns of the event loop to follow the resize, so the text view is
    // measured only after the button has come inside.
    MEROVA_TRY_VERIFY(closeButtonInside(), kWaitMs);
    EXPECT_EQ(dialog->textView()->size(), QSize(680, 330));
    dialog->closeButton()->click();
}

} // namespace
} // namespace merova

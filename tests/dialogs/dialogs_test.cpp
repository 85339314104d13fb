#include "languages/localization_scope.h"
#include "screens/network_error_dialog.h"
#include "utilities/app_assets.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/snack_bar.h"

#include "support/fake_reachability.h"
#include "support/wait.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace merova {
namespace {

constexpr int kWaitMs = 5000;
const QString kActivateConnection = QStringLiteral("Lütfen internet bağlantınızı aktif ediniz.");

void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList labelTexts(const QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

// A main window with one screen in it, a fake reachability plug-in and English texts.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
        LoadingIndicatorDialog::resetForTests();
        ConnectivityHelper::setReachability(&m_reachability);
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_screen = new QWidget(m_window.get());
        (new QVBoxLayout(m_window.get()))->addWidget(m_screen);
        m_window->show();
    }

    void TearDown() override {
        LoadingIndicatorDialog::resetForTests();
        ConnectivityHelper::setReachability(nullptr);
        m_window.reset();
        flushDeletes();
    }

    void setLanguage(QLocale::Language language) {
        LocalizationScope::instance().setLocale(QLocale(language));
    }

    QList<NetworkErrorDialog*> visibleNetworkDialogs() const {
        QList<NetworkErrorDialog*> dialogs;
        for (NetworkErrorDialog* dialog : m_window->findChildren<NetworkErrorDialog*>())
            if (dialog->isVisible())
                dialogs << dialog;
        return dialogs;
    }

    // Every dialog on screen, whatever kind.
    QList<QDialog*> visibleDialogs() const {
        QList<QDialog*> dialogs;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialogs << dialog;
        return dialogs;
    }

    test::FakeReachability m_reachability{false};
    std::unique_ptr<QWidget> m_window;
    QWidget* m_screen = nullptr;
};

TEST_F(DialogsTest, DismissWithoutShowDoesNothingAndShowStillWorksAfterIt) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.dismiss();
    progress.dismiss();
    EXPECT_FALSE(progress.isDisplayed());
    EXPECT_TRUE(visibleDialogs().isEmpty());

    progress.show(m_screen);
    EXPECT_TRUE(progress.isDisplayed());
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_TRUE(progress.dialog()->isVisible());
    EXPECT_EQ(progress.context(), m_screen);
}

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
    MEROVA_TRY_VERIFY(first.isNull(), kWaitMs);
    progress.dismiss(); // an extra dismiss is harmless
    EXPECT_FALSE(progress.isDisplayed());
}

TEST_F(DialogsTest, DismissRightAfterShowLeavesNothingOpenOnLaterTurns) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.show(m_screen);
    progress.dismiss();
    QTest::qWait(50);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_FALSE(progress.isDisplayed());
}

TEST_F(DialogsTest, ProgressDialogGoneWithItsWindowDoesNotBlockTheNextShow) {
    auto& progress = LoadingIndicatorDialog::instance();
    progress.show(m_screen);
    m_window.reset();
    EXPECT_FALSE(progress.isDisplayed());

    QWidget otherWindow;
    otherWindow.show();
    progress.show(&otherWindow);
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_EQ(progress.dialog()->parentWidget(), &otherWindow);
    EXPECT_TRUE(progress.dialog()->isVisible());
    progress.dismiss();
    m_window = std::make_unique<QWidget>(); // for TearDown
}

// Both dialogs refuse every way a user has of closing them.
TEST_F(DialogsTest, UserCannotCloseEitherDialog) {
    struct Attempt {
        const char* name;
        std::function<void(QDialog*)> run;
    };
    const Attempt attempts[] = {
        {"Escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close request", [](QDialog* d) { EXPECT_FALSE(d->close()); }},
        {"reject", [](QDialog* d) { d->reject(); }},
        {"click outside",
         [this](QDialog*) {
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
    const Case cases[] = {
        {QLocale::Turkish, "Lütfen bekleyiniz...", "Bağlantı Sorunu!",
         "Lütfen internet bağlantınızı kontrol ediniz.", "Bağlantıyı Kontrol Et"},
        {QLocale::English, "Please wait...", "Connection Error!", "Please check your internet connection.",
         "Check The Access"},
    };
    for (const Case& c : cases) {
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
        network->finish();
        flushDeletes();
    }
}

TEST_F(DialogsTest, NetworkDialogShowsTheImage200Wide) {
    ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    NetworkErrorDialog* network = visibleNetworkDialogs().front();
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
    ConnectivityHelper::setReachability(nullptr);
    EXPECT_TRUE(ConnectivityHelper::checkConnection(m_screen));
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_EQ(SnackBar::current(), nullptr);
}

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
        EXPECT_TRUE(network->isVisible());
        network->finish();
        flushDeletes();
    }
}

TEST_F(DialogsTest, RetryWithTheNetworkUpClosesTheDialog) {
    ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    QPointer<NetworkErrorDialog> network = visibleNetworkDialogs().front();
    m_reachability.reachable = true;
    QTest::mouseClick(network->retryButton(), Qt::LeftButton);
    EXPECT_TRUE(visibleDialogs().isEmpty());
    EXPECT_EQ(SnackBar::current(), nullptr);
    MEROVA_TRY_VERIFY(network.isNull(), kWaitMs);
}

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

TEST_F(DialogsTest, RetryAfterTheScreenWentShowsTheMessageOnTheDialog) {
    ASSERT_FALSE(ConnectivityHelper::checkConnection(m_screen));
    NetworkErrorDialog* network = visibleNetworkDialogs().front();
    delete m_screen;
    QTest::mouseClick(network->retryButton(), Qt::LeftButton);
    ASSERT_NE(SnackBar::current(), nullptr);
    EXPECT_EQ(SnackBar::current()->text(), kActivateConnection);
    EXPECT_TRUE(network->isVisible());
}

TEST_F(DialogsTest, SnackBarSitsAtTheBottomOfTheWindowAndTheNextReplacesIt) {
    auto* nested = new QWidget(m_screen);
    QPointer<SnackBar> first = SnackBar::show(nested, QStringLiteral("first"), 60000);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), m_window.get());

    QPointer<SnackBar> second = SnackBar::show(m_screen, QStringLiteral("second"), 60000);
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

    QPointer<SnackBar> brief = SnackBar::show(m_screen, QStringLiteral("brief"), 50);
    MEROVA_TRY_VERIFY(brief.isNull(), kWaitMs);
    EXPECT_EQ(SnackBar::current(), nullptr);
    EXPECT_EQ(SnackBar::show(nullptr, QStringLiteral("nowhere")), nullptr);
}

} // namespace
} // namespace merova

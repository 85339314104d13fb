// Every dialog as a screen reader and a keyboard user meet it: named in the language in force, busy
// while it stands for work under way, the focus kept on its card by Tab, and Escape answering as its
// cancel button where it has one.

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "state/camera_view/recording_days.h"
#include "utilities/app_assets.h"
#include "widgets/alert_dialog.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/time_picker_dialog.h"

#include "dialog_openers.h"
#include "support/fake_reachability.h"
#include "support/wait.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace merova {
namespace {

constexpr int kWaitMs = 5000;
using Text = QString (Languages::*)() const;

struct DialogCase {
    const char* name;
    test::DialogOpener opener;
    // The text the dialog is named by.
    Text title;
    bool busy;
    // The button Escape answers as; none when Escape leaves the dialog up (persistent dialogs) or,
    // for a message with one button, dismisses it.
    std::function<QPushButton*(QDialog*)> cancel;
    bool escapeDismisses = false;
};

DateLanguage dateLanguage() {
    return LocalizationScope::instance().locale().language() == QLocale::Turkish ? DateLanguage::Turkish
                                                                                 : DateLanguage::English;
}

test::OpenedDialog openedOver(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return {dialog, {}, [dialog] { dialog->reject(); }};
}

std::vector<DialogCase> dialogCases() {
    std::vector<DialogCase> cases;
    for (const test::DialogOpener& opener : test::dialogOpeners()) {
        const std::string name = opener.name;
        if (name == "progress")
            cases.push_back({"progress", opener, &Languages::pleaseWait, true, {}});
        else if (name == "network")
            cases.push_back({"network", opener, &Languages::connectionError, false, {}});
        else
            cases.push_back({"personal data", opener, &Languages::personalDataProtection, false,
                             [](QDialog* d) { return static_cast<KvkkDialog*>(d)->closeButton(); }});
    }
    cases.push_back({"alert",
                     {"alert",
                      [](QWidget* screen) {
                          const Languages& texts = Languages::of(screen);
                          return openedOver(
                              new MessageDialog(texts.warning(), QStringLiteral("..."), texts.ok(), screen));
                      }},
                     &Languages::warning,
                     false,
                     {},
                     true});
    cases.push_back(
        {"question",
         {"question",
          [](QWidget* screen) {
              const Languages& texts = Languages::of(screen);
              auto* dialog = new ConfirmDialog(texts.warning(), QStringLiteral("..."), texts.close(),
                                               texts.goLive(), screen, ConfirmDialog::EscapeKey::Cancels);
              dialog->open();
              return test::OpenedDialog{dialog, {}, [dialog] { dialog->cancelButton()->click(); }};
          }},
         &Languages::warning,
         false,
         [](QDialog* d) { return static_cast<ConfirmDialog*>(d)->cancelButton(); }});
    cases.push_back({"date picker",
                     {"date picker",
                      [](QWidget* screen) {
                          const QDateTime now = QDateTime::currentDateTime();
                          return openedOver(
                              new DatePickerDialog(now, now.addDays(-30), now, dateLanguage(), screen));
                      }},
                     &Languages::accessibleDatePicker,
                     false,
                     [](QDialog* d) { return static_cast<WheelPickerCard*>(d)->cancelButton(); }});
    cases.push_back({"time picker",
                     {"time picker",
                      [](QWidget* screen) {
                          return openedOver(new TimePickerDialog(QTime(10, 30), dateLanguage(), screen));
                      }},
                     &Languages::accessibleTimePicker,
                     false,
                     [](QDialog* d) { return static_cast<WheelPickerCard*>(d)->cancelButton(); }});
    return cases;
}

class DialogAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
        ConnectivityHelper::setReachability(&m_reachability);
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_screen = new QWidget(m_window.get());
        (new QVBoxLayout(m_window.get()))->addWidget(m_screen);
        m_pageEdit = new QLineEdit(m_screen);
        (new QVBoxLayout(m_screen))->addWidget(m_pageEdit);
        m_window->show();
        m_window->activateWindow();
        MEROVA_TRY_VERIFY(QApplication::activeWindow() == m_window.get(), kWaitMs);
    }
    void TearDown() override {
        ConnectivityHelper::setReachability(nullptr);
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::FakeReachability m_reachability{false};
    std::unique_ptr<QWidget> m_window;
    QWidget* m_screen = nullptr;
    QLineEdit* m_pageEdit = nullptr;
};

bool holds(const QWidget* outer, const QWidget* inner) {
    return inner && (inner == outer || outer->isAncestorOf(inner));
}

TEST_F(DialogAccessibilityTest, EachDialogIsNamedInTheLanguageInForceAndBusyOnlyWhileItWorks) {
    for (const QLocale::Language language : {QLocale::English, QLocale::Turkish}) {
        LocalizationScope::instance().setLocale(QLocale(language));
        for (const DialogCase& entry : dialogCases()) {
            SCOPED_TRACE(std::string(entry.name) + (language == QLocale::Turkish ? " (tr)" : " (en)"));
            const test::OpenedDialog opened = entry.opener.open(m_screen);
            ASSERT_FALSE(opened.dialog.isNull());
            QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(opened.dialog.data());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->role(), QAccessible::Dialog);
            EXPECT_EQ(dialog->text(QAccessible::Name), (Languages::of(m_screen).*entry.title)());
            EXPECT_FALSE(dialog->text(QAccessible::Name).isEmpty());
            EXPECT_EQ(dialog->state().busy, entry.busy);
            opened.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(DialogAccessibilityTest, TabStaysOnTheCardAndEscapeAnswersAsTheCancelButton) {
    for (const DialogCase& entry : dialogCases()) {
        SCOPED_TRACE(entry.name);
        m_pageEdit->setFocus();
        test::OpenedDialog opened = entry.opener.open(m_screen);
        ASSERT_FALSE(opened.dialog.isNull());
        QPointer<QDialog> dialog = opened.dialog;
        MEROVA_TRY_VERIFY(holds(dialog, QApplication::focusWidget()), kWaitMs);
        for (int press = 0; press < 12; ++press) {
            QTest::keyClick(QApplication::focusWidget(), press % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
            EXPECT_TRUE(holds(dialog, QApplication::focusWidget())) << "press " << press;
        }
        QPushButton* cancel = entry.cancel ? entry.cancel(dialog) : nullptr;
        std::unique_ptr<QSignalSpy> answered;
        if (auto* question = qobject_cast<ConfirmDialog*>(dialog.data()))
            answered = std::make_unique<QSignalSpy>(question, &ConfirmDialog::answered);
        QSignalSpy rejected(dialog.data(), &QDialog::rejected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (entry.escapeDismisses) {
            MEROVA_TRY_VERIFY(!dialog || !dialog->isVisible(), kWaitMs);
        } else if (!cancel) {
            EXPECT_TRUE(dialog && dialog->isVisible()) << "Escape leaves a dialog without a cancel button up";
            opened.close();
        } else {
            MEROVA_TRY_VERIFY(!dialog || !dialog->isVisible(), kWaitMs);
            if (answered) {
                ASSERT_EQ(answered->count(), 1);
                EXPECT_FALSE(answered->front().front().toBool());
            } else {
                EXPECT_EQ(rejected.count(), 1);
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::focusWidget(), m_pageEdit);
    }
}

} // namespace
} // namespace merova

// Every dialog as a screen reader and a keyboard user meet it: named in the language in force, busy
// while it stands for work under way, the focus kept on its card by Tab, and Escape answering as its
// cancel button where it has one.

#include "languages/languages.h"
#include "languages/localization_scope.h"

#include "dialog_openers.h"
#include "support/wait.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace merova {
namespace {

constexpr int kWaitMs = 5000;
using Text = QString (Languages::*)() const;

// One row of expectations. The table in dialogCases() leaves the opener empty and the loop there
// fills it in by name. The Escape test looks at escapeDismisses first and at cancel second.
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

// Every dialog's opener, with what is expected of the dialog it opens.
std::vector<DialogCase> dialogCases() {
    // The casts in this table are unchecked, so a row's name has to belong to an opener that
    // builds a dialog of that class.
    const auto wheelCancel = [](QDialog* d) { return static_cast<WheelPickerCard*>(d)->cancelButton(); };
    const std::vector<DialogCase> expected = {
        {"progress", {}, &Languages::pleaseWait, true, {}},
        {"network", {}, &Languages::connectionError, false, {}},
        {"personal data",
         {},
         &Languages::personalDataProtection,
         false,
         [](QDialog* d) { return static_cast<KvkkDialog*>(d)->closeButton(); }},
        {"alert", {}, &Languages::warning, false, {}, true},
        {"question",
         {},
         &Languages::warning,
         false,
         [](QDialog* d) { return static_cast<ConfirmDialog*>(d)->cancelButton(); }},
        {"date picker", {}, &Languages::accessibleDatePicker, false, wheelCancel},
        {"time picker", {}, &Languages::accessibleTimePicker, false, wheelCancel},
    };
    std::vector<DialogCase> cases;
    for (const auto* openers : {&test::dialogOpeners(), &test::answerDialogOpeners()})
        for (const test::DialogOpener& opener : *openers) {
            // The names are plain character pointers; string_view makes this compare their text
            // instead of their addresses.
            const auto entry = std::find_if(expected.begin(), expected.end(), [&](const DialogCase& c) {
                return std::string_view(c.name) == opener.name;
            });
            // An opener without a row fails the test but is skipped, so the other dialogs still
            // get checked. A fatal assertion cannot be used here, as it needs a function that
            // returns void.
            if (entry == expected.end()) {
                ADD_FAILURE() << "nothing is expected of the dialog " << opener.name;
                continue;
            }
            cases.push_back(*entry);
            cases.back().opener = opener;
        }
    // Catches the opposite gap: three openers in the first list and four in the second have to
    // meet the seven rows.
    EXPECT_EQ(cases.size(), expected.size()) << "a dialog expected has no opener";
    return cases;
}

class DialogAccessibilityTest : public test::DialogScreenTest {
protected:
    void SetUp() override {
        DialogScreenTest::SetUp();
        activateWindow();
    }
    // The language belongs to the whole process, so Turkish would otherwise stay in force for the
    // tests that follow.
    void TearDown() override {
        DialogScreenTest::TearDown();
        LocalizationScope::instance().setLocale(QLocale(QLocale::English));
    }
};

using test::holds;

TEST_F(DialogAccessibilityTest, EachDialogIsNamedInTheLanguageInForceAndBusyOnlyWhileItWorks) {
    for (const QLocale::Language language : {QLocale::English, QLocale::Turkish}) {
        // Set before the dialog is opened, because the openers read their texts while they build
        // it.
        LocalizationScope::instance().setLocale(QLocale(language));
        for (const DialogCase& entry : dialogCases()) {
            SCOPED_TRACE(std::string(entry.name) + (language == QLocale::Turkish ? " (tr)" : " (en)"));
            const test::OpenedDialog opened = entry.opener.open(m_screen);
            ASSERT_FALSE(opened.dialog.isNull());
            QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(opened.dialog.data());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->role(), QAccessible::Dialog);
            EXPECT_EQ(dialog->text(QAccessible::Name), (Languages::of(m_screen).*entry.title)());
            // Two empty texts would compare equal above, so the name is also checked for content.
            EXPECT_FALSE(dialog->text(QAccessible::Name).isEmpty());
            EXPECT_EQ(dialog->state().busy, entry.busy);
            opened.close();
            // Runs the pending deleteLater() calls now, so that the next dialog opens over a
            // window without the last one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(DialogAccessibilityTest, TabStaysOnTheCardAndEscapeAnswersAsTheCancelButton) {
    for (const DialogCase& entry : dialogCases()) {
        SCOPED_TRACE(entry.name);
        // Gives the focus a known place on the page, to which the last check of the round expects
        // it to return.
        m_pageEdit->setFocus();
        test::OpenedDialog opened = entry.opener.open(m_screen);
        ASSERT_FALSE(opened.dialog.isNull());
        QPointer<QDialog> dialog = opened.dialog;
        MEROVA_TRY_VERIFY(holds(dialog, QApplication::focusWidget()), kWaitMs);
        for (int press = 0; press < 12; ++press) {
            // Presses 2, 5, 8 and 11 go backwards and the other eight forwards, so the focus moves
            // in both directions and gains one step in three.
            QTest::keyClick(QApplication::focusWidget(), press % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab);
            EXPECT_TRUE(holds(dialog, QApplication::focusWidget())) << "press " << press;
        }
        // Fetched while the dialog surely exists. After Escape the pointer is only tested for
        // null, as the button may have been deleted with its dialog.
        QPushButton* cancel = entry.cancel ? entry.cancel(dialog) : nullptr;
        std::unique_ptr<QSignalSpy> answered;
        if (auto* question = qobject_cast<ConfirmDialog*>(dialog.data()))
            answered = std::make_unique<QSignalSpy>(question, &ConfirmDialog::answered);
        // Both spies have to be connected before Escape is pressed; they keep their records when
        // the dialog is deleted.
        QSignalSpy rejected(dialog.data(), &QDialog::rejected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (entry.escapeDismisses) {
            MEROVA_TRY_VERIFY(!dialog || !dialog->isVisible(), kWaitMs);
        } else if (!cancel) {
            // Only this branch calls close(): the closers may hold a bare dialog pointer, which
            // must not be used once Escape has deleted the dialog.
            EXPECT_TRUE(dialog && dialog->isVisible()) << "Escape leaves a dialog without a cancel button up";
            opened.close();
        } else {
            MEROVA_TRY_VERIFY(!dialog || !dialog->isVisible(), kWaitMs);
            // A question reports its cancel button as one answered signal carrying false; the
            // other dialogs with a cancel button report one rejected signal.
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

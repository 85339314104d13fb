#pragma once

#include "languages/languages.h"
#include "languages/localization_scope.h"
#include "screens/kvkk_dialog.h"
#include "state/camera_view/recording_days.h"
#include "utilities/app_assets.h"
#include "widgets/alert_dialog.h"
#include "widgets/connectivity_helper.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/network_error_dialog.h"
#include "widgets/safe_text_browser.h"
#include "widgets/time_picker_dialog.h"

#include "support/fake_reachability.h"
#include "support/wait.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace merova::test {

// A dialog opened over a screen the way the application opens it, and the widgets that Tab visits
// on its card, in order (the dialog itself when nothing on the card takes the focus).
struct OpenedDialog {
    QPointer<QDialog> dialog;
    QList<QWidget*> tabCycle;
    // Closes it the way its owner does.
    std::function<void()> close;
};

struct DialogOpener {
    const char* name;
    // The network dialog needs a reachability plug-in that reports no network.
    std::function<OpenedDialog(QWidget* screen)> open;
};

inline const QList<DialogOpener>& dialogOpeners() {
    static const QList<DialogOpener> openers = {
        {"progress",
         [](QWidget* screen) {
             LoadingIndicatorDialog::instance().show(screen);
             auto* dialog = qobject_cast<QDialog*>(LoadingIndicatorDialog::instance().dialog());
             return OpenedDialog{dialog, {dialog}, [] { LoadingIndicatorDialog::instance().dismiss(); }};
         }},
        {"network",
         [](QWidget* screen) {
             EXPECT_FALSE(ConnectivityHelper::checkConnection(screen));
             const auto dialogs = screen->window()->findChildren<NetworkErrorDialog*>();
             NetworkErrorDialog* dialog = dialogs.isEmpty() ? nullptr : dialogs.back();
             if (!dialog)
                 return OpenedDialog{};
             return OpenedDialog{dialog, {dialog->retryButton()}, [dialog] { dialog->finish(); }};
         }},
        {"personal data",
         [](QWidget* screen) {
             // As the about screen opens it.
             auto* dialog = new KvkkDialog(QStringLiteral("<p>Kişisel veri metni</p>"), screen);
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->open();
             return OpenedDialog{dialog, {dialog->textView(), dialog->closeButton()}, [dialog] {
                                     dialog->closeButton()->click();
                                 }};
         }},
    };
    return openers;
}

// A dialog of a screen's own, deleted when closed, opened over the screen; rejected to close it.
inline OpenedDialog openedOver(QDialog* dialog) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return {dialog, {}, [dialog] { dialog->reject(); }};
}

inline DateLanguage dateLanguage() {
    return LocalizationScope::instance().locale().language() == QLocale::Turkish ? DateLanguage::Turkish
                                                                                 : DateLanguage::English;
}

// The dialogs a screen opens for an answer, as it opens them: a message, a question whose Escape
// answers as its cancel button, the date picker and the time picker.
inline const QList<DialogOpener>& answerDialogOpeners() {
    static const QList<DialogOpener> openers = {
        {"alert",
         [](QWidget* screen) {
             const Languages& texts = Languages::of(screen);
             return openedOver(new MessageDialog(texts.warning(), QStringLiteral("..."), texts.ok(), screen));
         }},
        {"question",
         [](QWidget* screen) {
             const Languages& texts = Languages::of(screen);
             auto* dialog = new ConfirmDialog(texts.warning(), QStringLiteral("..."), texts.close(),
                                              texts.goLive(), screen, ConfirmDialog::EscapeKey::Cancels);
             dialog->open();
             return OpenedDialog{dialog, {}, [dialog] { dialog->cancelButton()->click(); }};
         }},
        {"date picker",
         [](QWidget* screen) {
             const QDateTime now = QDateTime::currentDateTime();
             return openedOver(new DatePickerDialog(now, now.addDays(-30), now, dateLanguage(), screen));
         }},
        {"time picker",
         [](QWidget* screen) {
             return openedOver(new TimePickerDialog(QTime(10, 30), dateLanguage(), screen));
         }},
    };
    return openers;
}

inline bool holds(const QWidget* outer, const QWidget* inner) {
    return inner && (outer == inner || outer->isAncestorOf(inner));
}

// A main window with one screen in it (a line edit and a button on it) for the dialogs to open over,
// the assets found and a reachability plug-in that reports no network.
class DialogScreenTest : public ::testing::Test {
protected:
    static constexpr int kWindowWaitMs = 5000;

    void SetUp() override {
        AppAssets::setRoot(qEnvironmentVariable("MEROVA_SOURCE_DIR") + QStringLiteral("/assets"));
        ConnectivityHelper::setReachability(&m_reachability);
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        m_screen = new QWidget(m_window.get());
        (new QVBoxLayout(m_window.get()))->addWidget(m_screen);
        auto* page = new QVBoxLayout(m_screen);
        m_pageEdit = new QLineEdit(m_screen);
        m_pageButton = new QPushButton(QStringLiteral("page button"), m_screen);
        page->addWidget(m_pageEdit);
        page->addWidget(m_pageButton);
        page->addStretch();
        m_window->show();
    }

    void TearDown() override {
        ConnectivityHelper::setReachability(nullptr);
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Makes the window the active one, so that keyboard focus is real.
    void activateWindow() {
        m_window->activateWindow();
        MEROVA_TRY_VERIFY(QApplication::activeWindow() == m_window.get(), kWindowWaitMs);
    }

    FakeReachability m_reachability{false};
    std::unique_ptr<QWidget> m_window;
    QWidget* m_screen = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QPushButton* m_pageButton = nullptr;
};

} // namespace merova::test

#pragma once

#include "screens/kvkk_dialog.h"
#include "widgets/connectivity_helper.h"
#include "widgets/loading_indicator_dialog.h"
#include "widgets/network_error_dialog.h"
#include "widgets/safe_text_browser.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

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

} // namespace merova::test

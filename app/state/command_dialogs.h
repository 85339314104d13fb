#pragma once

#include <QCoroTask>
#include <QString>

#include <utility>

namespace merova {

// The modal dialogs a screen's commands ask the user through. The page supplies dialogs drawn in
// its window; tests answer in their place.
class CommandDialogs {
public:
    virtual ~CommandDialogs() = default;

    // A confirmation with the cancel button first and the confirm button second; the back action
    // does not close it. true only when the confirm button was pressed.
    virtual QCoro::Task<bool> confirm(QString title, QString message, QString cancelText,
                                      QString confirmText) = 0;
    // A question whose cancel is harmless: Escape answers it as the cancel button does. Otherwise as
    // confirm(), which answers it unless the dialogs tell the two apart.
    virtual QCoro::Task<bool> ask(QString title, QString message, QString cancelText, QString confirmText) {
        return confirm(std::move(title), std::move(message), std::move(cancelText), std::move(confirmText));
    }
    // A message with one button that closes it; the caller does not wait for it.
    virtual void inform(QString title, QString message, QString buttonText) = 0;
};

} // namespace merova

#pragma once

#include "state/command_dialogs.h"
#include "widgets/persistent_dialog.h"

#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;

namespace merova {

// A message drawn over the window: a bold title, the message in a scrollable area and one button
// that closes it. Escape closes it too. It deletes itself once closed.
class MessageDialog final : public ModalOverlay {
    Q_OBJECT
public:
    MessageDialog(const QString& title, const QString& message, const QString& buttonText, QWidget* context);

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* button() const { return m_button; }

private:
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_button;
};

// A question drawn over the window: a bold title, the question in a scrollable area, the cancel
// button first and the confirm button second. Only the buttons close it (Escape and the back
// action do not) unless Escape is made to answer as the cancel button; it then reports the answer
// once and deletes itself.
class ConfirmDialog final : public PersistentDialog {
    Q_OBJECT
public:
    enum class EscapeKey { Ignored, Cancels };

    ConfirmDialog(const QString& title, const QString& message, const QString& cancelText,
                  const QString& confirmText, QWidget* context, EscapeKey escape = EscapeKey::Ignored);

    void reject() override;

    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void answered(bool confirmed);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(bool confirmed);

    EscapeKey m_escape;
    QLabel* m_title;
    QLabel* m_message;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    bool m_answered = false;
};

// The command dialogs of a page, drawn over the page's window. A question that goes unanswered
// (its dialog is destroyed, for example with the window, or this object goes first) answers false.
class OverlayCommandDialogs final : public CommandDialogs {
public:
    explicit OverlayCommandDialogs(QWidget* context);
    // Closes the dialogs still open.
    ~OverlayCommandDialogs() override;
    OverlayCommandDialogs(const OverlayCommandDialogs&) = delete;
    OverlayCommandDialogs& operator=(const OverlayCommandDialogs&) = delete;

    QCoro::Task<bool> confirm(QString title, QString message, QString cancelText,
                              QString confirmText) override;
    QCoro::Task<bool> ask(QString title, QString message, QString cancelText, QString confirmText) override;
    void inform(QString title, QString message, QString buttonText) override;

private:
    QCoro::Task<bool> question(QString title, QString message, QString cancelText, QString confirmText,
                               ConfirmDialog::EscapeKey escape);

    QPointer<QWidget> m_context;
    QList<QPointer<ModalOverlay>> m_open;
};

} // namespace merova

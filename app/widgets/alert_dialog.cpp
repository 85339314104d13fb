/*
 * Shows messages and yes-or-no questions as overlay dialogs and lets coroutines wait for the
 * answer. Both dialogs fill their card through buildAlertCard(). A question runs from question(),
 * which opens a ConfirmDialog and suspends on ConfirmAnswer, to answer(), whose signal resumes the
 * coroutine with the result. A dialog destroyed unanswered resumes it with false.
 * OverlayCommandDialogs remembers the open dialogs so that its destructor can take them down.
 */
#include "widgets/alert_dialog.h"

#include "widgets/plain_label.h"
#include "widgets/theme/styles.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <coroutine>
#include <memory>

namespace merova {

namespace {

constexpr int kCardWidth = 420;
constexpr int kMessageMaxHeight = 320;

struct AlertParts {
    QLabel* title;
    QLabel* message;
};

// Title and scrollable message on the card, then the buttons on the right in the given order.
AlertParts buildAlertCard(QWidget* card, const QString& title, const QString& message,
                          const QList<QPushButton*>& buttons) {
    card->setStyleSheet(theme::alertCardStyle());
    auto* titleLabel = plainLabel(card, title);
    titleLabel->setObjectName(QStringLiteral("alertTitle"));
    titleLabel->setWordWrap(true);

    // Made without a parent because the scroll area takes ownership in setWidget().
    auto* messageLabel = plainLabel(nullptr, message);
    messageLabel->setObjectName(QStringLiteral("alertMessage"));
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // 48 is the card's left and right margin of 24 each, which makes the text 420 - 48 - 12 = 360
    // wide. The 12 left beside it in the scroll area, which is 372 wide, give the vertical scroll
    // bar its place.
    messageLabel->setFixedWidth(kCardWidth - 48 - 12);
    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("alertScroll"));
    scroll->setWidget(messageLabel);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // The card's white shows through: the scroll area paints no ground of its own.
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area does not resize its widget, so the label has to take its own size here.
    messageLabel->adjustSize();
    // The area is as high as the text up to a limit: a hint of 100 gives 104, one of 500 gives 320
    // and the rest scrolls.
    scroll->setFixedSize(kCardWidth - 48, std::min(messageLabel->sizeHint().height() + 4, kMessageMaxHeight));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    for (QPushButton* button : buttons) {
        // The dialogs create their buttons without a parent; from here on the card owns them.
        button->setParent(card);
        buttonRow->addWidget(button);
    }

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 12);
    column->setSpacing(16);
    // The card follows the size its content asks for and cannot be resized otherwise.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(titleLabel);
    column->addWidget(scroll);
    column->addLayout(buttonRow);
    return {titleLabel, messageLabel};
}

// Resumes the awaiting coroutine once, with the dialog's answer or with false when the dialog is
// destroyed unanswered.
class ConfirmAnswer final {
public:
    explicit ConfirmAnswer(ConfirmDialog* dialog) : m_dialog(dialog) {}

    // If the dialog is gone already, the coroutine does not suspend and gets false.
    bool await_ready() const noexcept { return m_dialog.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        // The flag is shared by both handlers and lives outside this object. After an answer the
        // dialog's destruction still calls finish, when the coroutine's frame and this object in
        // it may no longer exist, so the flag must be checked before any member is touched.
        auto done = std::make_shared<bool>(false);
        auto finish = [this, waiting, done](bool confirmed) {
            if (*done)
                return;
            *done = true;
            // Stored before resuming, because await_resume() reads it at once and this object may
            // be gone when resume() returns.
            m_result = confirmed;
            waiting.resume();
        };
        QObject::connect(m_dialog, &ConfirmDialog::answered, m_dialog, finish);
        QObject::connect(m_dialog, &QObject::destroyed, [finish] { finish(false); });
    }
    bool await_resume() const noexcept { return m_result; }

private:
    QPointer<ConfirmDialog> m_dialog;
    bool m_result = false;
};

} // namespace

MessageDialog::MessageDialog(const QString& title, const QString& message, const QString& buttonText,
                             QWidget* context)
    : ModalOverlay(context, 4), m_button(new QPushButton(buttonText)) {
    setObjectName(QStringLiteral("messageDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    const AlertParts parts = buildAlertCard(card(), title, message, {m_button});
    // Gives a screen reader the title and the text as the dialog's own name and description, not
    // just as labels inside it.
    setAccessibleName(title);
    setAccessibleDescription(message);
    m_title = parts.title;
    m_message = parts.message;
    m_button->setObjectName(QStringLiteral("messageButton"));
    m_button->setDefault(true);
    connect(m_button, &QPushButton::clicked, this, &QDialog::accept);
    // The overlay is a child widget, where closing by accept() only hides it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
}

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message, const QString& cancelText,
                             const QString& confirmText, QWidget* context, EscapeKey escape)
    : PersistentDialog(context, 4), m_escape(escape), m_cancel(new QPushButton(cancelText)),
      m_confirm(new QPushButton(confirmText)) {
    setObjectName(QStringLiteral("confirmDialog"));
    const AlertParts parts = buildAlertCard(card(), title, message, {m_cancel, m_confirm});
    setAccessibleName(title);
    setAccessibleDescription(message);
    m_title = parts.title;
    m_message = parts.message;
    m_cancel->setObjectName(QStringLiteral("confirmCancel"));
    m_confirm->setObjectName(QStringLiteral("confirmAccept"));
    setTabOrder(m_cancel, m_confirm);
    connect(m_cancel, &QPushButton::clicked, this, [this] { answer(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { answer(true); });
}

void ConfirmDialog::reject() {
    // With EscapeKey::Ignored nothing happens and the dialog stays open, so the question has to be
    // answered by a button. The base class is not called: closing goes through answer().
    if (m_escape == EscapeKey::Cancels)
        answer(false);
}

void ConfirmDialog::keyPressEvent(QKeyEvent* event) {
    if (m_escape == EscapeKey::Cancels && event->key() == Qt::Key_Escape) {
        event->accept();
        answer(false);
        return;
    }
    PersistentDialog::keyPressEvent(event);
}

void ConfirmDialog::answer(bool confirmed) {
    // The first answer counts; a second click or key press emits nothing.
    if (m_answered)
        return;
    m_answered = true;
    // Comes before the signal, since the signal resumes the waiting coroutine directly and its
    // code runs before emit returns.
    finish();
    emit answered(confirmed);
}

OverlayCommandDialogs::OverlayCommandDialogs(QWidget* context) : m_context(context) {}

OverlayCommandDialogs::~OverlayCommandDialogs() {
    for (const auto& dialog : std::as_const(m_open)) {
        // A dialog that was deleted in the meantime reads as null.
        if (!dialog)
            continue;
        dialog->hide();
        // Deleting an unanswered question resumes its coroutine with false after this object is
        // gone, so question() must not use members after its co_await.
        dialog->deleteLater();
    }
}

QCoro::Task<bool> OverlayCommandDialogs::confirm(QString title, QString message, QString cancelText,
                                                 QString confirmText) {
    // Escape is ignored, so a button has to be pressed; ask() differs in taking Escape as a
    // cancel.
    return question(std::move(title), std::move(message), std::move(cancelText), std::move(confirmText),
                    ConfirmDialog::EscapeKey::Ignored);
}

QCoro::Task<bool> OverlayCommandDialogs::ask(QString title, QString message, QString cancelText,
                                             QString confirmText) {
    return question(std::move(title), std::move(message), std::move(cancelText), std::move(confirmText),
                    ConfirmDialog::EscapeKey::Cancels);
}

QCoro::Task<bool> OverlayCommandDialogs::question(QString title, QString message, QString cancelText,
                                                  QString confirmText, ConfirmDialog::EscapeKey escape) {
    auto* dialog = new ConfirmDialog(title, message, cancelText, confirmText, m_context, escape);
    // Entries of dialogs deleted since the last call are dropped, so the list does not grow with
    // each question.
    m_open.removeAll(nullptr);
    m_open << dialog;
    // Returns at once without an event loop of its own; the waiting is done by the co_await below.
    dialog->open();
    co_return co_await ConfirmAnswer(dialog);
}

void OverlayCommandDialogs::inform(QString title, QString message, QString buttonText) {
    // Nobody waits for this dialog: it deletes itself once it is finished.
    auto* dialog = new MessageDialog(title, message, buttonText, m_context);
    m_open.removeAll(nullptr);
    m_open << dialog;
    dialog->open();
}

} // namespace merova

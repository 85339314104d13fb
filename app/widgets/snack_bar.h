#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace merova {

// A short message along the bottom of a window, drawn over its content and over the dialogs in it
// (a child widget of the window, not a window of its own). A new message replaces the one on screen; each
// message goes away by itself after its time.
class SnackBar final : public QWidget {
    Q_OBJECT
public:
    // Shows the text at the bottom of the context's window for the given time.
    static SnackBar* show(QWidget* context, const QString& text, int milliseconds = 4000);
    // The same with a button after the text that runs `action` and closes the message.
    static SnackBar* show(QWidget* context, const QString& text, const QString& actionLabel,
                          std::function<void()> action, int milliseconds = 4000);
    // The message on screen, if any.
    static SnackBar* current();

    QString text() const { return m_label->text(); }
    int milliseconds() const { return m_milliseconds; }
    // The action's button; nullptr for a message without one.
    QPushButton* actionButton() const { return m_action; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* window, const QString& text, int milliseconds);
    void addAction(const QString& label, std::function<void()> action);
    void placeAtBottom();

    QLabel* m_label;
    QPushButton* m_action = nullptr;
    int m_milliseconds;
};

} // namespace merova

#pragma once

#include "widgets/persistent_dialog.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace merova {

// The application's one modal progress dialog, drawn over the screen's window. show() opens it
// unless it is open; dismiss() closes it; the user cannot close it.
class LoadingIndicatorDialog final : public QObject {
    Q_OBJECT
public:
    // The progress dialog of the application context in force.
    static LoadingIndicatorDialog& instance();
    ~LoadingIndicatorDialog() override;

    void show(QWidget* context);
    void dismiss();
    bool isDisplayed() const { return !m_dialog.isNull(); }
    // The open dialog widget, if any (tests look at it).
    QWidget* dialog() const { return m_dialog; }
    // The screen the open dialog was shown for, if it still exists.
    QWidget* context() const { return m_context; }

private:
    explicit LoadingIndicatorDialog(QObject* parent);

    QPointer<PersistentDialog> m_dialog;
    QPointer<QWidget> m_context;
};

} // namespace merova

#pragma once

#include <QDialog>

namespace merova {

// A frameless white modal card over a window that the user cannot close: Escape, the window
// system's close request and clicks outside it do nothing. Its owner closes it with finish().
class PersistentDialog : public QDialog {
    Q_OBJECT
public:
    explicit PersistentDialog(QWidget* parent, int cornerRadius = 0);

    // Hides the dialog and deletes it on the next turn of the event loop.
    void finish();

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_cornerRadius;
};

} // namespace merova

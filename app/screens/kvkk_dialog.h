#pragma once

#include "widgets/modal_overlay.h"

#include <QString>

class QLabel;
class QPushButton;

namespace merova {

class SafeTextBrowser;

// The personal-data protection text of the service in a modal card over the window: a title, the
// text (HTML from the service, cleaned) in a scrolling box, and a close button.
class KvkkDialog final : public ModalOverlay {
    Q_OBJECT
public:
    // The box is 0.85 of the width and 0.55 of the height of the parent's window, and follows the
    // window when it is resized.
    KvkkDialog(const QString& html, QWidget* parent);

    SafeTextBrowser* textView() const { return m_text; }
    QPushButton* closeButton() const { return m_close; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTextTo(const QSize& area);
    void retranslate();

    QLabel* m_title;
    SafeTextBrowser* m_text;
    QPushButton* m_close;
};

} // namespace merova

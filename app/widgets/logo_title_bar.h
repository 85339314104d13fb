#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace merova {

// The title bar of the full-screen pages over the home screen: a white back arrow, the brand logo
// as the title, and room for the page's own buttons at the right end.
class LogoTitleBar final : public QWidget {
    Q_OBJECT
public:
    explicit LogoTitleBar(QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    QLabel* logo() const { return m_logo; }
    // Puts a widget at the right end of the bar.
    void addTrailing(QWidget* widget);

private:
    QToolButton* m_back;
    QLabel* m_logo;
};

} // namespace merova

#pragma once

#include "screens/about_us_page_state.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace merova {

class DrawerMenu;
class KvkkDialog;

// The about screen: logo, product name, presentation, the personal-data text in a dialog, the
// application's version and the maker line. Its top bar opens the navigation drawer.
class AboutUsPage final : public QWidget {
    Q_OBJECT
public:
    explicit AboutUsPage(QWidget* parent = nullptr);

    MyAboutUsPageState& state() { return m_state; }
    QString versionLine() const;
    QToolButton* menuButton() const { return m_menu; }
    QPushButton* kvkkLink() const { return m_kvkkLink; }
    // The drawer while it is open.
    DrawerMenu* drawer() const { return m_drawer; }
    // Opens the dialog with the text held now (an empty text while none has arrived).
    KvkkDialog* openKvkkDialog();

    void openDrawer();
    void closeDrawer();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void retranslate();
    void placeDrawer();

    MyAboutUsPageState m_state;
    QToolButton* m_menu;
    QLabel* m_name;
    QLabel* m_presentation;
    QPushButton* m_kvkkLink;
    QLabel* m_version;
    QLabel* m_maker;
    QPointer<QWidget> m_scrim;
    QPointer<DrawerMenu> m_drawer;
};

} // namespace merova

#pragma once

#include "state/settings/about_us_page_state.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace merova {

class DrawerMenu;
class DrawerPanel;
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
    DrawerMenu* drawer() const;
    // Opens the dialog with the text held now (an empty text while none has arrived).
    KvkkDialog* openKvkkDialog();

    void openDrawer();
    void closeDrawer();

private:
    void build();
    QWidget* buildTopBar();
    QWidget* buildBody();
    void setUpTexts();
    void retranslate();

    MyAboutUsPageState m_state;
    QToolButton* m_menu;
    QLabel* m_name;
    QLabel* m_presentation;
    QPushButton* m_kvkkLink;
    QLabel* m_version;
    QLabel* m_maker;
    DrawerPanel* m_drawerPanel = nullptr;
};

} // namespace merova

#pragma once

#include "state/route.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace merova {

class DrawerMenu;

// Hosts the navigation drawer over a page: the drawer along the left edge above a dimmed layer;
// a click on the layer or Escape closes it, and the focus returns to the control that opened it.
class DrawerPanel final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDrawerWidth = 304;

    DrawerPanel(QWidget* page, QWidget* focusAfterClose);

    void open();
    void close();
    // The drawer while it is open.
    DrawerMenu* drawer() const { return m_drawer; }

    // The button picture that opens the drawer: three white bars.
    static QIcon menuIcon();

signals:
    // An entry of the drawer asked for a screen.
    void routeRequested(merova::Route route);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_page;
    QPointer<QWidget> m_focusAfterClose;
    QPointer<QWidget> m_scrim;
    QPointer<DrawerMenu> m_drawer;
};

} // namespace merova

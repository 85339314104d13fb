/*
 * Makes a new drawer and a new dimmed layer on each opening and discards both on closing, so
 * m_drawer also tells whether the drawer is open. An event filter on the page fits both to its
 * size and catches Escape. Routes from the drawer are passed on as the panel's own signal, without
 * closing the drawer.
 */
#include "widgets/drawer_panel.h"

#include "widgets/drawer_menu.h"
#include "widgets/line_icon.h"
#include "widgets/theme/styles.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <functional>

namespace merova {

namespace {

// The dimmed rest of the page while the drawer is open; a click on it closes the drawer.
class Scrim final : public QWidget {
public:
    Scrim(QWidget* parent, std::function<void()> onClick) : QWidget(parent), m_onClick(std::move(onClick)) {
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(theme::scrimStyle());
    }

protected:
    void mousePressEvent(QMouseEvent*) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

} // namespace

DrawerPanel::DrawerPanel(QWidget* page, QWidget* focusAfterClose)
    : QObject(page), m_page(page), m_focusAfterClose(focusAfterClose) {
    page->installEventFilter(this);
}

void DrawerPanel::open() {
    if (m_drawer)
        return;
    m_scrim = new Scrim(m_page, [this] { close(); });
    m_drawer = new DrawerMenu(m_page);
    connect(m_drawer, &DrawerMenu::routeRequested, this, &DrawerPanel::routeRequested);
    // Sizes both widgets before they are shown, so they do not first appear with a default
    // geometry.
    place();
    m_scrim->show();
    m_drawer->show();
    m_drawer->raise();
    m_drawer->homeEntry()->setFocus(Qt::PopupFocusReason);
}

// Can be called from the layer's own mouse handler, hence deleteLater() instead of delete. The
// pointers are cleared at once, so open() works again even before the old widgets are gone.
void DrawerPanel::close() {
    if (m_drawer)
        m_drawer->deleteLater();
    if (m_scrim)
        m_scrim->deleteLater();
    m_drawer = nullptr;
    m_scrim = nullptr;
    if (m_focusAfterClose)
        m_focusAfterClose->setFocus(Qt::PopupFocusReason);
}

void DrawerPanel::place() {
    if (m_scrim)
        m_scrim->setGeometry(m_page->rect());
    // A page narrower than the drawer limits it: at 280 pixels the drawer is 280 wide, not 304.
    if (m_drawer)
        m_drawer->setGeometry(0, 0, qMin(kDrawerWidth, m_page->width()), m_page->height());
}

bool DrawerPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page) {
        if (event->type() == QEvent::Resize) {
            // Does nothing while the drawer is closed, as place() checks both pointers.
            place();
        } else if (event->type() == QEvent::KeyPress && m_drawer &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Escape is consumed only while the drawer is open; otherwise the page receives it as
            // usual.
            close();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QIcon DrawerPanel::menuIcon() {
    return lineIcon(Qt::white, 4, [](QPainter& painter) {
        for (int y : {14, 24, 34})
            painter.drawLine(QPointF(8, y), QPointF(40, y));
    });
}

} // namespace merova

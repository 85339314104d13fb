#include "widgets/navigator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcNavigation, "merova.navigation", QtWarningMsg)

// Notes on the navigation category when a page is first painted, so that a script watching the
// client (QT_LOGGING_RULES="merova.navigation.info=true") knows which page is on the screen. A page
// covered by its children gets no paint event of its own, so the paint of any widget in it counts.
class FirstPaintReport final : public QObject {
public:
    explicit FirstPaintReport(QWidget* page) : QObject(page), m_page(page) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == m_page || m_page->isAncestorOf(widget)) {
            qCInfo(lcNavigation, "%s painted", qPrintable(m_page->objectName()));
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_page;
};

} // namespace

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
}

Navigator* Navigator::of(const QWidget* widget) {
    for (auto* current = widget ? widget->parentWidget() : nullptr; current;
         current = current->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(current))
            return navigator;
    }
    return nullptr;
}

void Navigator::replace(std::unique_ptr<QWidget> page) {
    // The old pages go after the new one is in place, so that the view is never empty; they are
    // deleted later because the replace may be called from inside one of them.
    QWidget* raw = page.release();
    addWidget(raw);
    while (count() > 1) {
        QWidget* old = widget(0);
        removeWidget(old);
        old->deleteLater();
    }
    showTop();
}

void Navigator::push(std::unique_ptr<QWidget> page) {
    addWidget(page.release());
    showTop();
}

void Navigator::pushDialogPage(std::unique_ptr<QWidget> page) {
    push(std::move(page));
}

bool Navigator::pop() {
    if (count() <= 1)
        return false;
    QWidget* top = widget(count() - 1);
    removeWidget(top);
    top->deleteLater();
    showTop();
    return true;
}

QWidget* Navigator::currentPage() const {
    return count() > 0 ? widget(count() - 1) : nullptr;
}

void Navigator::showTop() {
    if (auto* page = currentPage()) {
        setCurrentWidget(page);
        page->setFocus();
        if (lcNavigation().isInfoEnabled())
            new FirstPaintReport(page);
        emit pageChanged(page);
    }
}

} // namespace merova

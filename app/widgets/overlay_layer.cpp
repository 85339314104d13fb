/*
 * Watches a window and its direct children through one event filter and repairs their stacking
 * whenever a child is added or raised. Overlays and messages sit in two lists of guarded pointers,
 * and restack() raises the first list and then the second. The filter also fits overlays to the
 * window and reports changes of the message area, while the application's focusChanged signal
 * drives the focus rule.
 */
#include "widgets/overlay_layer.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>

#include <algorithm>

namespace merova {

namespace {
// A QPointer turns null when its widget dies but stays in the list. Removing such entries lets
// restack() use the rest without a null check.
void dropDeleted(QList<QPointer<QWidget>>& widgets) {
    widgets.removeIf([](const QPointer<QWidget>& widget) { return widget.isNull(); });
}
} // namespace

OverlayLayer& OverlayLayer::of(QWidget* window) {
    Q_ASSERT(window);
    // Direct children only, so the layer of a widget nested in this window is not taken for the
    // window's own.
    if (auto* layer = window->findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly))
        return *layer;
    return *new OverlayLayer(window);
}

OverlayLayer::OverlayLayer(QWidget* window) : QObject(window), m_window(window) {
    setObjectName(QStringLiteral("overlayLayer"));
    m_window->installEventFilter(this);
    // A sibling raised later (a page shown by a stacked layout) must not cover the overlays.
    for (QWidget* child : m_window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &OverlayLayer::keepFocusInTopOverlay);
}

void OverlayLayer::addOverlay(QWidget* overlay) {
    dropDeleted(m_overlays);
    m_overlays.append(overlay);
    // The event filter handles later resizes only, so the first size is set here.
    overlay->setGeometry(m_window->rect());
    restack();
}

void OverlayLayer::addMessage(QWidget* message) {
    dropDeleted(m_messages);
    m_messages.append(message);
    // The message may already be watched as a child of the window. Installing the same filter
    // again does not deliver events twice.
    message->installEventFilter(this);
    // By the time destroyed arrives the guarded pointers are null, so messageHeight() no longer
    // counts this message.
    connect(message, &QObject::destroyed, this, &OverlayLayer::messageAreaChanged);
    restack();
    emit messageAreaChanged();
}

QWidget* OverlayLayer::topOverlay() const {
    // Later overlays lie higher, so the search runs from the end of the list.
    for (auto it = m_overlays.crbegin(); it != m_overlays.crend(); ++it)
        if (*it && !(*it)->isHidden())
            return *it;
    return nullptr;
}

int OverlayLayer::messageHeight() const {
    int height = 0;
    // Measures from the window's bottom edge to the highest message. In a window 600 high,
    // messages with tops at 540 and 500 give 60 and 100, so the result is 100.
    for (const QPointer<QWidget>& message : m_messages)
        if (message && !message->isHidden())
            height = std::max(height, m_window->height() - message->geometry().top());
    return height;
}

QWidget* OverlayLayer::takeFocusWantedBelow() {
    QWidget* wanted = m_focusWantedBelow;
    // Cleared on reading, so one request is answered once.
    m_focusWantedBelow = nullptr;
    return wanted;
}

void OverlayLayer::restack() {
    dropDeleted(m_overlays);
    dropDeleted(m_messages);
    for (const QPointer<QWidget>& overlay : m_overlays)
        overlay->raise();
    for (const QPointer<QWidget>& message : m_messages)
        message->raise();
}

bool OverlayLayer::isOurs(const QObject* object) const {
    const auto matches = [object](const QPointer<QWidget>& widget) { return widget.data() == object; };
    return std::any_of(m_overlays.cbegin(), m_overlays.cend(), matches) ||
           std::any_of(m_messages.cbegin(), m_messages.cend(), matches);
}

void OverlayLayer::restackLater() {
    if (m_restackQueued)
        return;
    // Several raises in one turn of the event loop end in a single restack. The flag drops before
    // restack() runs, so a request made during it is queued again.
    m_restackQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_restackQueued = false;
            restack();
        },
        Qt::QueuedConnection);
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
            for (const QPointer<QWidget>& overlay : m_overlays)
                if (overlay)
                    overlay->setGeometry(m_window->rect());
            break;
        case QEvent::ChildAdded: {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && !isOurs(child)) {
                child->installEventFilter(this);
                // Restack at once for the addition itself, and once more later because the code
                // that added the child may still raise it in this turn.
                restack();
                restackLater();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
    // Comes before the ZOrderChange check: restack() raises these widgets itself, and reacting to
    // that would queue restacks without end.
    if (isOurs(watched)) {
        const bool isMessage =
            std::any_of(m_messages.cbegin(), m_messages.cend(),
                        [watched](const QPointer<QWidget>& w) { return w.data() == watched; });
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (isMessage)
                emit messageAreaChanged();
            break;
        default:
            break;
        }
        return false;
    }
    // The parent is checked because a child moved to another parent still carries this filter.
    if (event->type() == QEvent::ZOrderChange && watched->parent() == m_window && !m_overlays.isEmpty())
        restackLater();
    return false;
}

void OverlayLayer::keepFocusInTopOverlay(QWidget* old, QWidget* now) {
    // A null widget means that the application lost the focus, and other windows may keep theirs.
    if (!now || now->window() != m_window)
        return;
    QWidget* top = topOverlay();
    if (!top || top == now || top->isAncestorOf(now))
        return;
    // The latest request replaces an earlier one. The setFocus() below brings another
    // focusChanged, which ends at the check above because the focus is then inside the overlay.
    m_focusWantedBelow = now;
    // Back to where the focus was inside the overlay, or to the overlay's own choice.
    if (old && top->isAncestorOf(old) && old->isVisible() && old->isEnabled())
        old->setFocus(Qt::OtherFocusReason);
    else
        top->setFocus(Qt::OtherFocusReason);
}

} // namespace merova

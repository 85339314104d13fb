/*
 * Places a card on a dimmed child that covers the window, or in a small frameless window when
 * there is no context. Construction registers the child with the window's OverlayLayer and leaves
 * it hidden; open() shows it, and showEvent then sizes it, restacks the layer, places the card and
 * takes the focus. Resizes, layout changes and message changes all lead to placeCard, which sets
 * the card's geometry. Hiding passes the focus on. isWindow() tells the two modes apart
 * throughout.
 */
#include "widgets/modal_overlay.h"

#include "widgets/overlay_layer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace merova {

namespace {

// Alpha 138 of 255 lets a little under half of the page's brightness through.
const QColor kDimColor(0, 0, 0, 138);

// The white card in the middle of the overlay.
class OverlayCard final : public QWidget {
public:
    OverlayCard(int cornerRadius, QWidget* parent) : QWidget(parent), m_cornerRadius(cornerRadius) {
        setObjectName(QStringLiteral("overlayCard"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
    }

private:
    int m_cornerRadius;
};

} // namespace

// The parent is the context's top-level window, not the context itself, so the overlay covers the
// whole window even when a small widget asked for it.
ModalOverlay::ModalOverlay(QWidget* context, int cornerRadius)
    : QDialog(context ? context->window() : nullptr), m_card(new OverlayCard(cornerRadius, this)) {
    if (QWidget* window = parentWidget()) {
        // A child of the window, not a window of its own.
        setWindowFlags(Qt::Widget);
        m_layer = &OverlayLayer::of(window);
        m_layer->addOverlay(this);
        connect(m_layer, &OverlayLayer::messageAreaChanged, this, &ModalOverlay::placeCard);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        // Keeps the area outside the card's rounded corners see-through.
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // Stays hidden until opened, also when its window is shown later.
    hide();
    m_card->installEventFilter(this);
    // Where the keys were before: a control of the card may take the focus before the overlay shows.
    if (QWidget* window = parentWidget())
        m_focusBefore = window->focusWidget();
}

void ModalOverlay::open() {
    // Clears the result of an earlier showing. QDialog::open() is not called, because it would
    // make the dialog window-modal.
    setResult(0);
    show();
}

bool ModalOverlay::event(QEvent* event) {
    // The shortcuts of the page below must not fire through the overlay; the keys go to the card.
    if (event->type() == QEvent::ShortcutOverride && !isWindow()) {
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of looking for a matching shortcut.
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_card) {
        // The filter runs before the card's own layout has handled the request, so the placement
        // is queued until the new size hint is ready. A resize has already happened and can be
        // answered at once.
        if (event->type() == QEvent::LayoutRequest)
            QMetaObject::invokeMethod(this, &ModalOverlay::placeCard, Qt::QueuedConnection);
        else if (event->type() == QEvent::Resize)
            placeCard();
    }
    return QDialog::eventFilter(watched, event);
}

QList<QWidget*> ModalOverlay::focusableWidgets() const {
    QList<QWidget*> widgets;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // the overlay. Widgets with a focus proxy are skipped, since focus given to them would land on
    // the proxy.
    for (QWidget* widget = nextInFocusChain(); widget && widget != this;
         widget = widget->nextInFocusChain()) {
        if (isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            widgets << widget;
    }
    return widgets;
}

bool ModalOverlay::focusNextPrevChild(bool next) {
    if (isWindow() || isHidden())
        return QDialog::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const QList<QWidget*> widgets = focusableWidgets();
    if (widgets.isEmpty()) {
        // With nothing to tab to, the overlay keeps the focus itself; returning true stops Qt from
        // moving it to the page below.
        setFocus(reason);
        return true;
    }
    const auto count = widgets.size();
    const auto index = widgets.indexOf(QApplication::focusWidget());
    // Adding count - 1 steps back without a negative remainder: with three widgets, going back
    // from index 0 gives (0 + 2) % 3 = 2. When the focus is on none of them, Tab starts at the
    // first and Backtab at the last.
    const auto target = index < 0 ? (next ? 0 : count - 1) : (index + (next ? 1 : count - 1)) % count;
    widgets[target]->setFocus(reason);
    return true;
}

void ModalOverlay::focusInEvent(QFocusEvent* event) {
    QDialog::focusInEvent(event);
    // The overlay itself holds the focus only when nothing on the card takes it.
    const QList<QWidget*> widgets = focusableWidgets();
    if (!widgets.isEmpty())
        widgets.front()->setFocus(event->reason());
}

void ModalOverlay::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (isWindow()) {
        placeCard();
        return;
    }
    setGeometry(parentWidget()->rect());
    if (m_layer)
        m_layer->restack();
    placeCard();
    // Read before setFocus below changes it. A focus already inside the overlay is not recorded,
    // so the place noted in the constructor stays. The setFocus call reaches focusInEvent, which
    // hands the focus to the card's first widget.
    QWidget* focused = window()->focusWidget();
    if (focused != this && !isAncestorOf(focused))
        m_focusBefore = focused;
    setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!isWindow())
        handFocusOnWhenHidden();
}

void ModalOverlay::handFocusOnWhenHidden() {
    // If the focus has already moved outside this overlay, it is left where it is. Otherwise the
    // choice goes in order: another visible overlay, the widget that asked for focus meanwhile,
    // the one focused before, and at last the window.
    QWidget* focused = window()->focusWidget();
    if (focused != this && !isAncestorOf(focused))
        return;
    QWidget* next = m_layer ? m_layer->topOverlay() : nullptr;
    if (next && next != this) {
        next->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto canTakeFocus = [](const QWidget* widget) {
        return widget && widget->isVisible() && widget->isEnabled();
    };
    QWidget* wanted = m_layer ? m_layer->takeFocusWantedBelow() : nullptr;
    if (canTakeFocus(wanted))
        wanted->setFocus(Qt::OtherFocusReason);
    else if (canTakeFocus(m_focusBefore))
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    else
        window()->setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeCard();
}

void ModalOverlay::placeCard() {
    // The size hint is clamped to the card's own limits, with the maximum winning. As a window,
    // the overlay then shrinks to the card; as a child, it keeps its size and the card is cut down
    // to fit.
    QSize size = m_card->sizeHint().expandedTo(m_card->minimumSize()).boundedTo(m_card->maximumSize());
    if (isWindow()) {
        m_card->setGeometry(QRect(QPoint(0, 0), size));
        resize(size);
        return;
    }
    size = size.boundedTo(this->size());
    QRect geometry(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // The messages at the bottom of the window never hide a control of the card: lift it above them.
    const int freeBottom = height() - (m_layer ? m_layer->messageHeight() : 0);
    // In a height of 600 with 100 taken by messages, a card 440 high would end at 519, so its
    // bottom moves to 499 and its top to 60. A card 550 high does not fit above them; the maximum
    // keeps its top at 0 and lets it overlap the messages.
    if (geometry.bottom() >= freeBottom)
        geometry.moveBottom(std::max(size.height() - 1, freeBottom - 1));
    // The card's resize comes back here through the event filter; an unchanged geometry ends that
    // round.
    if (geometry != m_card->geometry())
        m_card->setGeometry(geometry);
}

void ModalOverlay::paintEvent(QPaintEvent*) {
    if (isWindow())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), kDimColor);
}

// Whatever reaches the dim layer ends there; the page below never sees it.
void ModalOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ModalOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void ModalOverlay::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void ModalOverlay::wheelEvent(QWheelEvent* event) {
    event->accept();
}

} // namespace merova

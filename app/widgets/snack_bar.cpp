/*
 * Puts one message at a time along the bottom of a window. The static show functions delete the
 * current bar, build the next as a child of the window and remember it; a timer or the action
 * button deletes it later. An event filter on the window keeps it at the bottom through resizes.
 */
#include "widgets/snack_bar.h"

#include "widgets/overlay_layer.h"
#include "widgets/plain_label.h"
#include "widgets/theme/styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace merova {

namespace {
// The QPointer empties itself when the bar is deleted, whether by its timer or with its window, so
// it does not dangle.
QPointer<SnackBar>& currentBar() {
    static QPointer<SnackBar> bar;
    return bar;
}
} // namespace

SnackBar* SnackBar::show(QWidget* context, const QString& text, int milliseconds) {
    if (!context)
        return nullptr;
    // Deleted at once, not later, so two messages never overlap; with no bar on screen this
    // deletes null and does nothing.
    delete currentBar().data();
    auto* bar = new SnackBar(context->window(), text, milliseconds);
    currentBar() = bar;
    return bar;
}

SnackBar* SnackBar::show(QWidget* context, const QString& text, const QString& actionLabel,
                         std::function<void()> action, int milliseconds) {
    SnackBar* bar = show(context, text, milliseconds);
    // Without a context no bar exists, and the action is dropped.
    if (bar)
        bar->addAction(actionLabel, std::move(action));
    return bar;
}

SnackBar* SnackBar::current() {
    return currentBar();
}

SnackBar::SnackBar(QWidget* window, const QString& text, int milliseconds)
    : QWidget(window), m_label(plainLabel(this, text)), m_milliseconds(milliseconds) {
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("snackBar"));
    setStyleSheet(theme::snackBarStyle());
    m_label->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->addWidget(m_label);

    window->installEventFilter(this);
    placeAtBottom();
    // Qualified because the static show overloads hide the inherited one.
    QWidget::show();
    // Above the pages and above the dialogs drawn over them.
    OverlayLayer::of(window).addMessage(this);
    // A negative time counts as 0 and ends the message on the next turn of the event loop.
    QTimer::singleShot(std::max(0, milliseconds), this, &QObject::deleteLater);
}

void SnackBar::addAction(const QString& label, std::function<void()> action) {
    m_action = new QPushButton(label, this);
    m_action->setObjectName(QStringLiteral("snackBarAction"));
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setStyleSheet(theme::snackBarActionStyle());
    connect(m_action, &QPushButton::clicked, this, [this, action = std::move(action)] {
        if (action)
            action();
        deleteLater();
    });
    layout()->addWidget(m_action);
    // The button narrows the text, which may wrap onto more lines and need a taller bar.
    placeAtBottom();
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeAtBottom();
    return QWidget::eventFilter(watched, event);
}

void SnackBar::placeAtBottom() {
    const QWidget* window = parentWidget();
    const int width = window->width();
    // Wrapped text makes the height depend on the width; a layout without that dependency answers
    // -1 and the size hint serves. A height of 48 in an 800 by 600 window gives y 552.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry(0, window->height() - height, width, height);
}

} // namespace merova

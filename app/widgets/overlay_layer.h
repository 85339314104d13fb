#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace merova {

// Keeps the widgets drawn over a window's content in their order above everything else in it:
// first the modal overlays in the order they were added, then the transient messages above them.
// Pages that come into the window later (a navigator push, for example) stay below. While an
// overlay is up, keyboard focus that lands anywhere else in the window goes back to the top one.
// An overlay passes the focus it receives on to its own widget of choice. One per window,
// owned by the window.
class OverlayLayer final : public QObject {
    Q_OBJECT
public:
    // The window's layer, made at first use.
    static OverlayLayer& of(QWidget* window);

    void addOverlay(QWidget* overlay);
    void addMessage(QWidget* message);

    // The visible overlay on top, if any.
    QWidget* topOverlay() const;
    // The height along the bottom of the window that visible messages take.
    int messageHeight() const;
    // The widget below the overlays that last asked for the focus while they were up (a page that
    // a navigator showed meanwhile, for example); it gets the focus when the last overlay closes.
    QWidget* takeFocusWantedBelow();

    // Brings the overlays and then the messages to the top of the window, in their order.
    void restack();

signals:
    // The space taken by messages at the bottom of the window changed.
    void messageAreaChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayLayer(QWidget* window);

    bool isOurs(const QObject* object) const;
    void restackLater();
    void keepFocusInTopOverlay(QWidget* old, QWidget* now);

    QWidget* m_window;
    QList<QPointer<QWidget>> m_overlays;
    QList<QPointer<QWidget>> m_messages;
    QPointer<QWidget> m_focusWantedBelow;
    bool m_restackQueued = false;
};

} // namespace merova

#pragma once

#include <QDialog>
#include <QPointer>

namespace merova {

class OverlayLayer;

// A dialog drawn inside the main window instead of as a window of its own, so that it can never
// keep the window system from closing the program: a child covering the whole window, dimmed with
// translucent black, with a white card centred on it. Subclasses lay their content out on card().
// While it is up, clicks and wheel turns meant for the page below stop at the dim layer, the
// page's shortcuts are held back, and the keyboard focus stays inside the card (Tab cycles there).
// Without a window to sit in (no context given) it falls back to a small window of its own.
class ModalOverlay : public QDialog {
    Q_OBJECT
public:
    // Covers the context's window; the card's corners are rounded by the given radius.
    explicit ModalOverlay(QWidget* context, int cornerRadius = 0);

    QWidget* card() const { return m_card; }

    // Shows the overlay; nothing else in the program is blocked by it.
    void open() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placeCard();
    // The card's widgets that take focus with Tab, in tab order.
    QList<QWidget*> focusableWidgets() const;
    void handFocusOnWhenHidden();

    QWidget* m_card;
    QPointer<OverlayLayer> m_layer;
    // Where the focus was in the window before the overlay came up; it goes back there.
    QPointer<QWidget> m_focusBefore;
};

} // namespace merova

#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace merova {

// A black panel anchored to the right edge of its parent and as high as it, whose width slides
// between 0 (closed) and its open width. It starts with a close button (with space below it) that
// only reports the press: the owner decides whether the panel closes. Content goes into content().
class SidePanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOpenWidth = 500;
    static constexpr int kSlideMs = 300;

    explicit SidePanel(QWidget* parent);

    // Slides open or closed; nothing when it is already on its way there.
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    // Where the slide ends: kOpenWidth when open, 0 when closed.
    int targetWidth() const { return m_open ? kOpenWidth : 0; }
    // Jumps to the end of the slide under way.
    void finishSlide();

    QToolButton* closeButton() const { return m_close; }
    QWidget* content() const { return m_content; }

signals:
    void closePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    // Always as wide as the open panel: the slide reveals it instead of squeezing it.
    QWidget* m_sheet;
    QToolButton* m_close;
    QWidget* m_content;
    QVariantAnimation m_slide;
    int m_width = 0;
    bool m_open = false;
};

} // namespace merova

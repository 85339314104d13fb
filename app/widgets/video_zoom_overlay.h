#pragma once

#include "state/video_zoom.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QToolButton;

namespace merova {

// The digital zoom's controls over one video surface. Over the surface the wheel zooms around the
// cursor and a left drag pans while zoomed; a double click is left to the page. While zoomed, a small
// overview in a corner shows the whole picture's frame with the shown part outlined, beside a "1:1"
// button that resets the zoom; each change of the factor shows the level for a moment in the
// middle. Renders from the zoom's changes and forwards input to it; the player draws the zoom.
class VideoZoomOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLevelShownFor{1200};

    // A child of the surface's parent, kept at `corner` of the surface `inset` in from its edges. The
    // zoom's view size follows the surface's size.
    VideoZoomOverlay(VideoZoom& zoom, QWidget* surface, Qt::Corner corner, QPoint inset);

    QWidget* overview() const { return m_overview; }
    QToolButton* resetButton() const { return m_reset; }
    QLabel* levelLabel() const { return m_level; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();
    void place();
    void showLevel();
    bool handleMouse(QEvent& event);

    QPointer<VideoZoom> m_zoom;
    QPointer<QWidget> m_surface;
    Qt::Corner m_corner;
    QPoint m_inset;
    QWidget* m_overview;
    QToolButton* m_reset;
    QLabel* m_level;
    QTimer m_levelTimer;
    double m_shownFactor = VideoZoom::kMinFactor;
    std::optional<QPointF> m_dragFrom;
};

} // namespace merova

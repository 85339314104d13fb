#pragma once

#include "models/http/get/dvr_daily_response_model.h"
#include "state/camera_view/recorded_spans.h"
#include "state/timeline_session.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <chrono>
#include <functional>
#include <optional>

namespace merova {

// The DVR timeline's data and logic, without widgets: which moment a tap on the strip picks, the
// play-position marker that runs at the playback speed once a tap was accepted, and the zoom. The
// values shared by successive timelines live in the context's TimelineSession.
//
// Each state owns one timer. Until the first accepted tap it measures the window once a tick (the
// strip's width follows it); from then on it moves the play position. The session's timer slot
// points at the timer started last; a state going away stops its own timer and clears the slot
// only when it still points there, so a replaced timeline leaves no timer behind, whichever of the
// two states goes first.
class TimelineWidgetState final : public QObject {
    Q_OBJECT
public:
    using PointSelected = std::function<void(const QDateTime&)>;
    // The width of the window in logical pixels.
    using WindowWidth = std::function<double()>;

    static constexpr double kMinZoom = 1.0;
    static constexpr double kMaxZoom = 20.0;
    static constexpr double kBaseWidthShare = 0.85;
    static constexpr double kBandHeight = 50;

    // Starts the timeline: zoom 1, the marker hidden, the play position now and the refresh timer
    // running.
    // The strip's width follows `windowWidth` once it is given (here or by the widget that draws the
    // timeline).
    TimelineWidgetState(DvrDailyResponseModel ranges, QDateTime selectedDay, PointSelected onDvrPointSelected,
                        WindowWidth windowWidth = {},
                        std::chrono::milliseconds tickInterval = std::chrono::milliseconds(1000),
                        QObject* parent = nullptr);
    ~TimelineWidgetState() override;
    TimelineWidgetState(const TimelineWidgetState&) = delete;
    TimelineWidgetState& operator=(const TimelineWidgetState&) = delete;

    // A tap at the content x (the strip's x plus its scroll offset). A tap on a recorded moment moves
    // the marker there, reports the moment and starts the position timer; answers whether it did.
    bool tapAt(double contentX);
    // The moment a tap at the content x stands for: the minute of the displayed day, past 24:00 on
    // the following day. Nothing while the width is unknown.
    std::optional<QDateTime> momentAt(double contentX) const;

    // The moment to the second at the content x, on the displayed day; nothing outside the day or
    // while the width is unknown.
    std::optional<QDateTime> instantAt(double contentX) const;
    // The pointer is over the strip at the content x, at x of its visible part: asks for a preview
    // of the moment there, or for none outside the day.
    void hoverAt(double contentX, int x);
    // The pointer left the strip.
    void hoverEnded();

    void setWindowWidth(WindowWidth windowWidth) { m_windowWidth = std::move(windowWidth); }

    // The keyboard cursor: a whole minute of the displayed day that keys move and Enter plays. It is
    // invalid until placed; once placed it stays within 00:00 to 23:59 of the day.
    QDateTime cursorMoment() const { return m_cursorMoment; }
    void setCursorMoment(const QDateTime& moment);
    // Places the cursor at the moment unless it stands somewhere already: on the play position once
    // that runs, otherwise at the fallback.
    void placeCursor(const QDateTime& fallback);
    // Moves the placed cursor by the minutes, stopping at the day's ends.
    void moveCursor(int minutes);
    // Moves the placed cursor to the first minute inside the next (or previous) recorded range;
    // answers whether there was one.
    bool moveCursorToRange(bool next);
    // The cursor's content x; nothing while it is not placed or the width is unknown.
    std::optional<double> cursorX() const;
    // Plays the moment under the cursor the way a tap there does; answers whether it was recorded.
    bool playCursor();
    // Whether a tap at the moment would play it.
    bool isRecorded(const QDateTime& moment) const { return m_spans.contains(moment); }

    void zoomIn();
    void zoomOut();
    // One step of a pinch: in for a scale above 1, out otherwise, whatever its size.
    void scaleUpdate(double scale);
    void setPlaybackSpeed(double rate);
    // While paused the play position stands still; the speed stays.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }
    // Moves the play position by the seconds, as a seek of the player does; only once it runs.
    void shiftPlayPosition(double seconds);

    // Whole seconds between the displayed day and the moment, never negative.
    qint64 getCurrentDvrDateSecondsDiffrence(const QDateTime& moment) const;

    // Derived from the session: pixels per minute and per second, and the width of the whole day.
    double pixelsPerMinute() const;
    double pixelsPerSecond() const;
    double contentWidth() const;

    const DvrDailyResponseModel& ranges() const { return m_ranges; }
    // The ranges as instants, worked out when the state was made.
    const RecordedSpans& recordedSpans() const { return m_spans; }
    QDateTime selectedDay() const { return m_selectedDay; }
    QDateTime selectedDvrPoint() const { return m_selectedDvrPoint; }
    // Whether the play position runs (an accepted tap), rather than the width being measured.
    bool positionRuns() const { return m_mode == Mode::Position; }
    const QTimer& timer() const { return m_timer; }
    const TimelineSession& session() const { return m_session; }

signals:
    // After every change of what the strip shows: marker, zoom, width, speed.
    void changed();
    // The moment under the pointer, at x of the strip's visible part, wants its preview.
    void previewAsked(const QDateTime& moment, int x);
    // No moment is under the pointer any more.
    void previewDropped();
    // The keyboard cursor moved to the moment.
    void cursorMomentChanged(const QDateTime& moment);

private:
    enum class Mode { Refresh, Position };
    void startTimer(Mode mode);
    void tick();
    void applyZoom(double zoomLevel);
    // A tap's way of playing: the marker to the content x, the moment reported, the position timer.
    void playMoment(const QDateTime& moment, double contentX);
    QDateTime lastMinute() const;
    // Where the jumps to a range go: the first whole minute strictly inside each range, of those that
    // are recorded and on the displayed day, in milliseconds since the epoch, ascending. Worked out at
    // the first jump.
    const QVector<qint64>& rangeEntries();

    TimelineSession& m_session;
    DvrDailyResponseModel m_ranges;
    RecordedSpans m_spans;
    QDateTime m_selectedDay;
    PointSelected m_onDvrPointSelected;
    WindowWidth m_windowWidth;
    QDateTime m_selectedDvrPoint;
    QDateTime m_cursorMoment;
    std::optional<QVector<qint64>> m_rangeEntries;
    QTimer m_timer;
    Mode m_mode = Mode::Refresh;
    bool m_paused = false;
};

} // namespace merova

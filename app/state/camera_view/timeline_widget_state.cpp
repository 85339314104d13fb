#include "state/camera_view/timeline_widget_state.h"

#include "state/app_context.h"
#include "state/camera_view/local_times.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>

namespace merova {

namespace {

constexpr double kMinutesPerDay = 24 * 60;
constexpr double kSecondsPerDay = kMinutesPerDay * 60;
constexpr qint64 kMSecsPerSecond = 1000;
constexpr qint64 kMSecsPerMinute = 60 * kMSecsPerSecond;

// The first whole minute strictly inside the span: the start's local minute, a minute on, in
// milliseconds since the epoch; nothing where a date-time cannot hold it. The minute comes from the
// zone's offsets; only a minute that a transition repeats takes the date-time's own way of reading a
// local time, which the cursor takes too.
std::optional<qint64> firstWholeMinute(const RecordedSpans::Span& span, LocalTimes& localTimes) {
    if (const std::optional<qint64> minute = localTimes.minuteStart(floorDiv(span.start, kMSecsPerSecond)))
        return *minute * kMSecsPerSecond + kMSecsPerMinute;
    const QDateTime start = RecordedSpans::startOf(span);
    const QDateTime minute(start.date(), QTime(start.time().hour(), start.time().minute()));
    if (!minute.isValid())
        return std::nullopt;
    return minute.toMSecsSinceEpoch() + kMSecsPerMinute;
}

} // namespace

TimelineWidgetState::TimelineWidgetState(DvrDailyResponseModel ranges, QDateTime selectedDay,
                                         PointSelected onDvrPointSelected, WindowWidth windowWidth,
                                         std::chrono::milliseconds tickInterval, QObject* parent)
    : QObject(parent), m_session(AppContext::instance().timeline()), m_ranges(std::move(ranges)),
      m_spans(m_ranges),
      // Only the day counts: the play position is measured from its start, where the strip starts.
      m_selectedDay(selectedDay.date().startOfDay()), m_onDvrPointSelected(std::move(onDvrPointSelected)),
      m_windowWidth(std::move(windowWidth)), m_selectedDvrPoint(QDateTime::currentDateTime()) {
    m_session.zoomLevel = 1.0;
    m_session.currentDay = m_selectedDay;
    m_session.markerPosition = -1;
    m_session.timelineHeight = kBandHeight;
    m_timer.setInterval(tickInterval);
    connect(&m_timer, &QTimer::timeout, this, &TimelineWidgetState::tick);
    // The width stays as it was (0 for the first timeline of a run) until the first tick.
    startTimer(Mode::Refresh);
}

TimelineWidgetState::~TimelineWidgetState() {
    m_timer.stop();
    // A newer timeline may already have put its own timer in the slot.
    if (m_session.positionTimer == &m_timer)
        m_session.positionTimer = nullptr;
}

double TimelineWidgetState::pixelsPerMinute() const {
    return m_session.baseWidth / kMinutesPerDay * m_session.zoomLevel;
}

double TimelineWidgetState::pixelsPerSecond() const {
    return m_session.baseWidth / kSecondsPerDay * m_session.zoomLevel;
}

double TimelineWidgetState::contentWidth() const {
    return m_session.baseWidth * m_session.zoomLevel;
}

std::optional<QDateTime> TimelineWidgetState::momentAt(double contentX) const {
    const double d = pixelsPerMinute();
    if (d <= 0 || contentX < 0 || !std::isfinite(contentX))
        return std::nullopt;
    const double minutes = contentX / d;
    const auto hour = static_cast<qint64>(minutes / 60);
    const auto minute = static_cast<int>(std::fmod(minutes, 60));
    // Built from the fields, as a calendar would: hour 24 and later fall on the following days.
    const QDate day = m_session.currentDay.date().addDays(hour / 24);
    return QDateTime(day, QTime(static_cast<int>(hour % 24), minute));
}

std::optional<QDateTime> TimelineWidgetState::instantAt(double contentX) const {
    const double p = pixelsPerSecond();
    if (p <= 0 || contentX < 0 || !std::isfinite(contentX) || contentX >= contentWidth())
        return std::nullopt;
    // From the fields, as momentAt: the strip shows hours and minutes of the day, whatever its length.
    const auto second = static_cast<int>(contentX / p);
    return QDateTime(m_session.currentDay.date(), QTime(second / 3600, second / 60 % 60, second % 60));
}

void TimelineWidgetState::hoverAt(double contentX, int x) {
    if (const std::optional<QDateTime> moment = instantAt(contentX))
        emit previewAsked(*moment, x);
    else
        emit previewDropped();
}

void TimelineWidgetState::hoverEnded() {
    emit previewDropped();
}

bool TimelineWidgetState::tapAt(double contentX) {
    const std::optional<QDateTime> moment = momentAt(contentX);
    if (!moment || !isRecorded(*moment))
        return false;
    playMoment(*moment, contentX);
    return true;
}

void TimelineWidgetState::playMoment(const QDateTime& moment, double contentX) {
    m_session.markerPosition = contentX;
    QPointer<TimelineWidgetState> self(this);
    if (m_onDvrPointSelected)
        m_onDvrPointSelected(moment);
    if (!self)
        return;
    if (m_session.positionTimer)
        m_session.positionTimer->stop();
    startTimer(Mode::Position);
    m_selectedDvrPoint = moment;
    emit changed();
}

QDateTime TimelineWidgetState::lastMinute() const {
    return QDateTime(m_selectedDay.date(), QTime(23, 59));
}

void TimelineWidgetState::setCursorMoment(const QDateTime& moment) {
    if (!moment.isValid())
        return;
    const QDateTime first = m_selectedDay.date().startOfDay();
    const QDateTime minute(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
    const QDateTime placed = std::clamp(minute, first, lastMinute());
    if (placed == m_cursorMoment)
        return;
    m_cursorMoment = placed;
    emit cursorMomentChanged(m_cursorMoment);
}

void TimelineWidgetState::placeCursor(const QDateTime& fallback) {
    if (!m_cursorMoment.isValid())
        setCursorMoment(positionRuns() ? m_selectedDvrPoint : fallback);
}

void TimelineWidgetState::moveCursor(int minutes) {
    if (m_cursorMoment.isValid())
        setCursorMoment(m_cursorMoment.addSecs(qint64{minutes} * 60));
}

bool TimelineWidgetState::moveCursorToRange(bool next) {
    if (!m_cursorMoment.isValid())
        return false;
    const QVector<qint64>& entries = rangeEntries();
    const qint64 cursor = m_cursorMoment.toMSecsSinceEpoch();
    // The first entry after the cursor, or the last one before it.
    const auto found = next ? std::upper_bound(entries.cbegin(), entries.cend(), cursor)
                            : std::lower_bound(entries.cbegin(), entries.cend(), cursor);
    if (next ? found == entries.cend() : found == entries.cbegin())
        return false;
    setCursorMoment(QDateTime::fromMSecsSinceEpoch(next ? *found : *std::prev(found)));
    return true;
}

const QVector<qint64>& TimelineWidgetState::rangeEntries() {
    if (m_rangeEntries)
        return *m_rangeEntries;
    QVector<qint64> entries;
    entries.reserve(m_spans.spans().size());
    LocalTimes localTimes;
    const qint64 day = LocalMoment::dayOf(m_selectedDay.date());
    for (const RecordedSpans::Span& span : m_spans.spans()) {
        const std::optional<qint64> at = firstWholeMinute(span, localTimes);
        if (!at || !m_spans.contains(*at))
            continue;
        const std::optional<LocalMoment> local = localTimes.at(floorDiv(*at, kMSecsPerSecond));
        if (local && local->day == day)
            entries.append(*at);
    }
    std::sort(entries.begin(), entries.end());
    return m_rangeEntries.emplace(std::move(entries));
}

std::optional<double> TimelineWidgetState::cursorX() const {
    if (!m_cursorMoment.isValid() || pixelsPerMinute() <= 0)
        return std::nullopt;
    const qint64 seconds = m_selectedDay.date().startOfDay().secsTo(m_cursorMoment);
    return static_cast<double>(seconds) * pixelsPerSecond();
}

bool TimelineWidgetState::playCursor() {
    const std::optional<double> x = cursorX();
    if (!x || !isRecorded(m_cursorMoment))
        return false;
    playMoment(m_cursorMoment, *x);
    return true;
}

void TimelineWidgetState::startTimer(Mode mode) {
    m_mode = mode;
    m_timer.start();
    m_session.positionTimer = &m_timer;
}

void TimelineWidgetState::tick() {
    if (m_mode == Mode::Refresh) {
        if (m_windowWidth)
            m_session.baseWidth = kBaseWidthShare * m_windowWidth();
    } else if (!m_paused) {
        const double speed = m_session.playbackSpeed;
        m_session.markerPosition += pixelsPerSecond() * speed;
        m_selectedDvrPoint = m_selectedDvrPoint.addMSecs(std::llround(speed * 1000));
    }
    emit changed();
}

void TimelineWidgetState::setPaused(bool paused) {
    m_paused = paused;
}

void TimelineWidgetState::shiftPlayPosition(double seconds) {
    if (m_mode != Mode::Position)
        return;
    m_session.markerPosition += pixelsPerSecond() * seconds;
    m_selectedDvrPoint = m_selectedDvrPoint.addMSecs(std::llround(seconds * 1000));
    emit changed();
}

void TimelineWidgetState::zoomIn() {
    applyZoom(m_session.zoomLevel * 1.1);
}

void TimelineWidgetState::zoomOut() {
    applyZoom(m_session.zoomLevel * 0.9);
}

void TimelineWidgetState::scaleUpdate(double scale) {
    applyZoom(m_session.zoomLevel * (scale > 1 ? 1.005 : 0.995));
}

void TimelineWidgetState::applyZoom(double zoomLevel) {
    m_session.zoomLevel = std::clamp(zoomLevel, kMinZoom, kMaxZoom);
    // Also shows a hidden marker: before any tap the play position is the timeline's creation.
    m_session.markerPosition =
        static_cast<double>(getCurrentDvrDateSecondsDiffrence(m_selectedDvrPoint)) * pixelsPerSecond();
    emit changed();
}

void TimelineWidgetState::setPlaybackSpeed(double rate) {
    m_session.playbackSpeed = rate;
    emit changed();
}

qint64 TimelineWidgetState::getCurrentDvrDateSecondsDiffrence(const QDateTime& moment) const {
    return std::llabs(m_selectedDay.msecsTo(moment) / 1000);
}

} // namespace merova

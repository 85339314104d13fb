#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace merova {

// The DVR timeline's values that outlive a single timeline: one timeline is on screen at a time, and
// a new one (a new day's ranges) starts from these. The scroll offset belongs to the widget.
struct TimelineSession {
    // The day on display; its date dates a tapped moment.
    QDateTime currentDay = QDateTime::currentDateTime();
    // Z, within 1 to 20 after any change.
    double zoomLevel = 1.0;
    // Height of the ranges band.
    double timelineHeight = 55;
    // x of the play-position marker in content pixels; -1 hides it.
    double markerPosition = -1;
    // B: the width of the 24 hours at Z = 1; 0 until a timeline has measured the window.
    double baseWidth = 0;
    // The rate at which the play position advances.
    double playbackSpeed = 1.0;
    // The running timer of the timeline on screen (its refresh or its position timer). Each
    // timeline owns its timer; this only points at the one started last.
    QPointer<QTimer> positionTimer;
};

} // namespace merova

#pragma once

class QLabel;
class QWidget;

namespace merova {

// The marks drawn over a camera's video: the live and recording badges, and the shadow that keeps
// white text readable on any picture.
QLabel* liveBadgeLabel(int side, QWidget* parent);
QLabel* recordingBadgeLabel(int side, QWidget* parent);
void addDarkShadow(QWidget* widget);

} // namespace merova

#pragma once

#include "widgets/theme/theme.h"

#include <QWidget>

class QLabel;

namespace merova {

// The live and recording badges of a camera, side by side over its video. It lets the mouse through
// to the video under it.
class VideoBadgeRow final : public QWidget {
    Q_OBJECT
public:
    VideoBadgeRow(const theme::BadgeRowMetrics& metrics, QWidget* parent);

    // Shows the badge of each mark that holds, and takes the size of what is shown.
    void showMarks(bool live, bool recording);

    QLabel* liveBadge() const { return m_liveBadge; }
    QLabel* recordingBadge() const { return m_recordingBadge; }

private:
    QLabel* m_liveBadge;
    QLabel* m_recordingBadge;
};

// The shadow that keeps white text readable on any picture.
void addDarkShadow(QLabel* label);

// Shows `text` in a label over a video, its top left at `topLeft`, elided to `maxWidth` and no wider
// than what it shows: a label with a shadow is drawn again, shadow and all, wherever the picture
// under it changes.
void placeOverVideo(QLabel& label, const QString& text, QPoint topLeft, int maxWidth);

} // namespace merova

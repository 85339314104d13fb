#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

namespace merova {

class CameraDetailPageState;
class SegmentedToggle;

// The contents of the camera information panel: the broadcast and recording rows with their
// "Passive"/"Active" toggles, a divider, and the codec, resolution, upload speed and viewers rows.
class CameraInfoPanel final : public QWidget {
    Q_OBJECT
public:
    explicit CameraInfoPanel(QWidget* parent = nullptr);

    void render(const CameraDetailPageState& state);

    SegmentedToggle* broadcastToggle() const { return m_broadcastToggle; }
    SegmentedToggle* recordingToggle() const { return m_recordingToggle; }
    QLabel* codecValue() const { return m_codecValue; }
    QLabel* resolutionValue() const { return m_resolutionValue; }
    QLabel* uploadSpeedValue() const { return m_uploadValue; }
    QLabel* viewersValue() const { return m_viewersValue; }

signals:
    void broadcastPressed(int index);
    void recordingPressed(int index);

private:
    QGridLayout* buildFigures();

    QLabel* m_broadcastLabel;
    SegmentedToggle* m_broadcastToggle;
    QLabel* m_recordingLabel;
    SegmentedToggle* m_recordingToggle;
    QLabel* m_codecLabel;
    QLabel* m_codecValue;
    QLabel* m_resolutionLabel;
    QLabel* m_resolutionValue;
    QLabel* m_uploadLabel;
    QLabel* m_uploadValue;
    QLabel* m_viewersLabel;
    QLabel* m_viewersValue;
};

} // namespace merova

#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace merova {

// Stands in for the camera view: it shows the camera's id and a way back to the home screen.
class CameraIdPage final : public QWidget {
    Q_OBJECT
public:
    explicit CameraIdPage(QString cameraId, QWidget* parent = nullptr);

    QString cameraId() const { return m_cameraId; }
    QToolButton* backButton() const { return m_back; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goBack();

    QString m_cameraId;
    QToolButton* m_back;
};

} // namespace merova

#pragma once

#include <QLineEdit>

namespace merova {

// The home screen's camera search box, drawn for the dark screen. Escape asks to end the search.
class CameraSearchField final : public QLineEdit {
    Q_OBJECT
public:
    explicit CameraSearchField(QWidget* parent = nullptr);

signals:
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace merova

#pragma once

#include <QLineEdit>

namespace merova {

// The home screen's camera search box, drawn for the dark screen.
class CameraSearchField final : public QLineEdit {
    Q_OBJECT
public:
    explicit CameraSearchField(QWidget* parent = nullptr);
};

} // namespace merova

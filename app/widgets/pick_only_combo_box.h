#pragma once

#include <QComboBox>

namespace merova {

// A drop-down whose value changes only when the user picks an entry from its opened list. While it
// is closed, the mouse wheel and the arrow, paging and letter keys leave the value alone (the wheel
// goes on to the page under it); Space, F4 and Alt+Up/Down open the list.
class PickOnlyComboBox final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    static bool opensList(const QKeyEvent& event);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace merova

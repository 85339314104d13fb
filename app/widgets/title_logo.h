#pragma once

class QLabel;
class QWidget;

namespace merova {

// The brand logo at the title bars' height, as a label of the parent (empty when the picture is
// missing).
QLabel* makeTitleLogo(QWidget* parent);

} // namespace merova

#pragma once

#include <QIcon>

namespace merova {

// The program's icon for the title bar and the task bar. On Windows it is icon 101 of the
// executable, which Qt does not pick up by itself, at the sizes Windows uses for the DPI; elsewhere
// the same image from the host's resources, so that both behave alike.
QIcon applicationIcon(unsigned dpi);

} // namespace merova

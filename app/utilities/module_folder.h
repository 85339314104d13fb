#pragma once

#include <QString>

namespace merova {

// The folder of the application's modules: the application library's own folder (data/) in the
// application; for code linked into an executable (a test, a benchmark, the simulator), the data/
// folder beside it, as the modules are laid out beside the program. The program's data/ folder
// when the system cannot say which binary this code is in.
QString applicationModuleFolder();

} // namespace merova

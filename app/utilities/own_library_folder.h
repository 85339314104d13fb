#pragma once

#include <QString>

namespace merova {

// The folder of the binary this code was linked into: the application library's own folder (data/)
// in the application, a test's folder in a test. The program's folder when the system cannot say.
QString ownLibraryFolder();

} // namespace merova

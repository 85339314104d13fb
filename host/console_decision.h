#pragma once

namespace merova {

// Whether the host opens a console of its own at start: only when it could not attach to the
// console of the process that started it and a debugger is attached (a developer's run from the
// IDE). Started from a console it writes there; double-clicked, it has none.
bool shouldOpenOwnConsole(bool attachedToParentConsole, bool debuggerPresent);

} // namespace merova

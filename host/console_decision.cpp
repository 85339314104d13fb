/*
 * Combines two flags; an attached parent console rules out a second one.
 */
#include "host/console_decision.h"

namespace merova {

bool shouldOpenOwnConsole(bool attachedToParentConsole, bool debuggerPresent) {
    return !attachedToParentConsole && debuggerPresent;
}

} // namespace merova

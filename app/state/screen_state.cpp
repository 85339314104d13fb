/*
 * Keeps the busy flag and the network check that the screens' states share, and reports both
 * through signals.
 */
#include "state/screen_state.h"

namespace merova {

ScreenState::ScreenState(Connectivity connectivity, QObject* parent)
    : QObject(parent), m_connectivity(std::move(connectivity)) {}

ScreenState::~ScreenState() {
    // The signal still arrives from here, because QObject cuts the connections in its own
    // destructor, which runs after this body.
    if (m_busy) {
        m_busy = false;
        emit busyChanged(false);
    }
}

void ScreenState::setBusy(bool busy) {
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

bool ScreenState::checkConnection() {
    if (m_connectivity.isPresent())
        return true;
    emit networkMissing();
    return false;
}

} // namespace merova

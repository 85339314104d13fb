#pragma once

#include "widgets/persistent_dialog.h"

#include <QPushButton>

#include <functional>

namespace merova {

// The modal card shown over the context's window when there is no network: an image, a title, a
// hint and a button that runs onRetry. The user cannot close it otherwise; whoever opened it closes
// it with finish().
class NetworkErrorDialog final : public PersistentDialog {
    Q_OBJECT
public:
    NetworkErrorDialog(std::function<void()> onRetry, QWidget* context);

    QPushButton* retryButton() const { return m_retryButton; }

private:
    std::function<void()> m_onRetry;
    QPushButton* m_retryButton;
};

} // namespace merova

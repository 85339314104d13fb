#pragma once

#include "state/screen_state.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace merova {

// What the about screen loads: the application's version and the personal-data protection text.
class MyAboutUsPageState final : public ScreenState {
    Q_OBJECT
public:
    explicit MyAboutUsPageState(Connectivity connectivity, QObject* parent = nullptr);

    // Reads the version, then loads the text.
    QCoro::Task<> afterFirstFrame();
    // Keeps the text of a record with "success" true; anything else leaves the held text as it is.
    QCoro::Task<> getKvkkText();

    // HTML; none until it has been received.
    const std::optional<QString>& kvkkText() const { return m_kvkkText; }

private:
    std::optional<QString> m_kvkkText;
};

} // namespace merova

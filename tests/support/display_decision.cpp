/*
 * Splits reading the variables from judging them, so decideDisplay() works on a plain struct and
 * can be tested without changing the process environment.
 */
#include "support/display_decision.h"

#include <QByteArray>
#include <QtGlobal>

namespace merova::test {

DisplayDecision decideDisplay(const DisplayEnvironment& environment) {
    if (!environment.testNeedsDisplay || environment.displayPresent)
        return DisplayDecision::Run;
    return environment.underCi ? DisplayDecision::Fail : DisplayDecision::Skip;
}

bool ciValueMeansCi(const char* value) {
    if (value == nullptr)
        return false;
    // Trimming and lowercasing come first, so " False " equals "false" and a blank value counts as
    // empty.
    const QByteArray text = QByteArray(value).trimmed().toLower();
    return !text.isEmpty() && text != "0" && text != "false";
}

DisplayEnvironment currentDisplayEnvironment() {
    DisplayEnvironment environment;
    // Being set is enough here, while an empty DISPLAY below counts as none.
    environment.testNeedsDisplay = qEnvironmentVariableIsSet("MEROVA_TEST_NEEDS_DISPLAY");
    environment.displayPresent =
        !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QByteArray ci = qgetenv("CI");
    environment.underCi = ciValueMeansCi(qEnvironmentVariableIsSet("CI") ? ci.constData() : nullptr);
    return environment;
}

} // namespace merova::test

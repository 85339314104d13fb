/*
 * Checks the display decision at two levels. Tables feed decideDisplay() and ciValueMeansCi()
 * directly, while TestMainWithoutDisplay starts this same executable as a child with a prepared
 * environment and judges its exit code and output. The second level therefore depends on the
 * main() this program is linked with, and on a QCoreApplication to find the executable's path.
 */
#include "support/display_decision.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace merova::test {
namespace {

// Gives the assertions words to compare, so a mismatch prints "Skip" against "Fail" rather than
// raw enum values.
const char* name(DisplayDecision decision) {
    switch (decision) {
    case DisplayDecision::Run:
        return "Run";
    case DisplayDecision::Skip:
        return "Skip";
    case DisplayDecision::Fail:
        return "Fail";
    }
    return "?";
}

struct DecisionCase {
    DisplayEnvironment environment;
    DisplayDecision expected;
};

// GoogleTest prints a failing parameter through this operator; argument-dependent lookup finds it,
// so it must stay in the namespace of DecisionCase.
std::ostream& operator<<(std::ostream& out, const DecisionCase& c) {
    return out << "needs display " << c.environment.testNeedsDisplay << ", display present "
               << c.environment.displayPresent << ", CI " << c.environment.underCi << " -> "
               << name(c.expected);
}

class DisplayDecisionTable : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DisplayDecisionTable, OnlyAMissingDisplayStopsATestAndCiTurnsTheSkipIntoAFailure) {
    EXPECT_STREQ(name(decideDisplay(GetParam().environment)), name(GetParam().expected));
}

// Three flags give eight combinations, and all are listed; CI changes the result only in the last
// two rows, where a needed display is missing.
INSTANTIATE_TEST_SUITE_P(AllEnvironments, DisplayDecisionTable,
                         ::testing::Values(
                             // needs display, display present, CI
                             DecisionCase{{false, false, false}, DisplayDecision::Run},
                             DecisionCase{{false, false, true}, DisplayDecision::Run},
                             DecisionCase{{false, true, false}, DisplayDecision::Run},
                             DecisionCase{{false, true, true}, DisplayDecision::Run},
                             DecisionCase{{true, true, false}, DisplayDecision::Run},
                             DecisionCase{{true, true, true}, DisplayDecision::Run},
                             DecisionCase{{true, false, false}, DisplayDecision::Skip},
                             DecisionCase{{true, false, true}, DisplayDecision::Fail}));

TEST(DisplayDecision, CiValuesThatMeanContinuousIntegration) {
    struct Case {
        const char* value;
        bool meansCi;
    };
    for (const Case& c :
         {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"false", false}, Case{"False", false},
          Case{"true", true}, Case{"TRUE", true}, Case{"1", true}, Case{"yes", true}}) {
        EXPECT_EQ(ciValueMeansCi(c.value), c.meansCi) << (c.value ? c.value : "(unset)");
    }
}

// The decision as the test programs' own main() applies it: this program started again with no
// display, asked to run none of its tests.
struct MainCase {
    const char* label;
    std::optional<QString> ci;
    std::optional<QString> display;
    int exitCode;
    const char* message; // expected in the output
};

std::ostream& operator<<(std::ostream& out, const MainCase& c) {
    return out << c.label;
}

class TestMainWithoutDisplay : public ::testing::TestWithParam<MainCase> {};

TEST_P(TestMainWithoutDisplay, ExitsWithTheDecidedCode) {
    const MainCase& c = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The inherited values go first, so a case with nullopt runs with the variable unset even when
    // the suite itself runs under CI.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "CI"})
        environment.remove(QString::fromLatin1(variable));
    environment.insert(QStringLiteral("MEROVA_TEST_NEEDS_DISPLAY"), QStringLiteral("1"));
    // The child never opens the display it is given: it draws nothing and runs no test.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (c.ci)
        environment.insert(QStringLiteral("CI"), *c.ci);
    if (c.display)
        environment.insert(QStringLiteral("DISPLAY"), *c.display);

    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter excludes every test, which also keeps the child from reaching this test and
    // starting children of its own.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    // A child that hangs is killed and waited for before FAIL() leaves the function, so the
    // QProcess is not destroyed while it still runs.
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(10000);
        FAIL() << "the child test program did not finish";
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), c.exitCode) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromUtf8(c.message))) << output.toStdString();
}

// Exit code 77 goes with the skip and 1 with the failure; the last row has a display, so main()
// goes on to GoogleTest, which runs 0 tests and returns 0. The labels become test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Environments, TestMainWithoutDisplay,
    ::testing::Values(
        MainCase{"LocalRunSkips", std::nullopt, std::nullopt, 77, "no display: skipped"},
        MainCase{"CiFalseSkips", QStringLiteral("false"), std::nullopt, 77, "no display: skipped"},
        MainCase{"CiFails", QStringLiteral("true"), std::nullopt, 1, "CI is set"},
        MainCase{"CiWithDisplayRuns", QStringLiteral("true"), QStringLiteral(":98"), 0, "0 tests"}),
    [](const ::testing::TestParamInfo<MainCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace merova::test

/*
 * Runs the real host program on an X display and checks from outside, through the X utilities,
 * what the window manager would be told about its window. The fixture starts the host in a
 * temporary home, the test polls the window tree until the title turns up, then asks xprop for the
 * names and icon of the X id it found. Both polls leave at least 200 ms between looks, because
 * each look starts a new process. The steps build on one another: without a window there is no id
 * to query.
 */
#include "host_environment.h"

#include "support/display_decision.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The output of an X utility (xwininfo, xprop) run against the test's display.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    // False on a timeout and also when the program could not be started. Either way the caller
    // gets an empty text, which the parsers below treat as "nothing found", so a poll simply looks
    // again.
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The top-level window whose native title contains the text, as its X id and its whole title.
struct NativeWindow {
    // Kept as the hexadecimal text xwininfo prints, because xprop takes it back unchanged after
    // -id.
    QString id;
    QString title;
};

std::optional<NativeWindow> findWindowTitled(const QString& text) {
    // A line such as 0x1a00007 "Some title": (...) yields the id and the text between the quotes.
    // The multiline option lets ^ match at each line of the tree, and being static the pattern is
    // compiled once for the repeated polls.
    static const QRegularExpression line(R"re(^\s*(0x[0-9a-f]+) "(.*)": )re",
                                         QRegularExpression::MultilineOption);
    const QString tree = runTool("xwininfo", {"-root", "-tree"});
    for (auto match = line.globalMatch(tree); match.hasNext();) {
        const auto found = match.next();
        if (found.captured(2).contains(text))
            return NativeWindow{found.captured(1), found.captured(2)};
    }
    return std::nullopt;
}

// The value of a text property as xprop prints it: NAME(TYPE) = "value".
std::optional<std::string> textProperty(const QString& properties, const QString& name) {
    // The ^ anchor matters: WM_NAME is also the tail of _NET_WM_NAME, and without the anchor a
    // search for the short name could match the long one's line.
    const QRegularExpression line("^" + QRegularExpression::escape(name) + R"re(\([A-Z0-9_]+\) = "(.*)"$)re",
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(properties);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toStdString();
}

class HostWindowOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("xwininfo").isEmpty() ||
            QStandardPaths::findExecutable("xprop").isEmpty())
            MEROVA_SKIP_OR_FAIL_UNDER_CI("x11-utils (xwininfo, xprop) not installed");
        QProcessEnvironment environment = merova::test::hostEnvironment(m_home.path());
        // Set after hostEnvironment() so that it wins over a platform chosen there. The X
        // utilities can see the window only when Qt uses its xcb plugin.
        environment.insert("QT_QPA_PLATFORM", "xcb");
        m_host.setProcessEnvironment(environment);
        m_host.setProcessChannelMode(QProcess::MergedChannels);
        m_host.start(merova::test::hostProgram(), {});
        ASSERT_TRUE(m_host.waitForStarted(10000)) << m_host.errorString().toStdString();
    }

    void TearDown() override {
        // Also runs after a skipped or failed SetUp, when there may be no process to end.
        if (m_host.state() != QProcess::NotRunning) {
            m_host.kill();
            m_host.waitForFinished(5000);
        }
    }

    // Waits for the ready step's title to reach the native window; nothing when it never does.
    std::optional<NativeWindow> waitForTitledWindow(const QString& text) {
        std::optional<NativeWindow> window;
        QElapsedTimer sinceLastLook;
        merova::test::waitUntil(
            [&] {
                // A host that has exited will not show a window any more, so the wait ends at once
                // with an empty result and not after 30 seconds.
                if (m_host.state() == QProcess::NotRunning)
                    return true;
                if (sinceLastLook.isValid() && sinceLastLook.elapsed() < 200)
                    return false;
                sinceLastLook.start();
                window = findWindowTitled(text);
                return window.has_value();
            },
            30000);
        return window;
    }

    // Reading consumes the output: a second call returns just what arrived since the first.
    QString hostOutput() { return QString::fromUtf8(m_host.readAll()); }

    // Declared before m_host so that the process object is destroyed first and the directory it
    // uses as home afterwards.
    QTemporaryDir m_home;
    QProcess m_host;
};

TEST_F(HostWindowOnX, NativeTitleIsExactlyTheApplicationsAndTheWindowCarriesTheIcon) {
    const auto window = waitForTitledWindow("Merova AI");
    ASSERT_TRUE(window) << "no window titled \"Merova AI\"; host output:\n" << hostOutput().toStdString();
    // The search accepts any title that contains the text, so a title with something added before
    // or after it is found there and rejected here.
    EXPECT_EQ(window->title.toStdString(), "Merova AI");

    // The icon follows the first frame.
    QString properties;
    QElapsedTimer sinceLastLook;
    merova::test::waitUntil(
        [&] {
            if (sinceLastLook.isValid() && sinceLastLook.elapsed() < 200)
                return false;
            sinceLastLook.start();
            properties = runTool("xprop", {"-id", window->id, "WM_NAME", "_NET_WM_NAME", "_NET_WM_ICON"});
            // Looks for an icon of any size. One of the wrong size therefore ends the wait and is
            // reported by the last expectation, with the start of xprop's output.
            return properties.contains("Icon (");
        },
        30000);
    EXPECT_EQ(textProperty(properties, "WM_NAME"), std::optional<std::string>("Merova AI"))
        << properties.toStdString();
    EXPECT_EQ(textProperty(properties, "_NET_WM_NAME"), std::optional<std::string>("Merova AI"))
        << properties.toStdString();
    // The icon file holds one 48 x 48 image.
    EXPECT_TRUE(properties.contains("Icon (48 x 48)")) << properties.left(400).toStdString();
}

} // namespace

/*
 * Feeds fixed inputs to the host's start-up decisions and compares the results: window scaling,
 * argument conversion to UTF-8, title bar colour, console choice and plugin registration. The
 * decision functions take plain values, so cases for a registry value or a Windows command line
 * need neither of them present. Only the plugin test builds a real object, a QWidget, and
 * therefore needs a QApplication to exist before the tests run. The tests share no fixture state.
 */
#include "engine/network_reachability.h"
#include "engine/platform_locale.h"
#include "engine/screen_brightness.h"
#include "engine/screen_geometry.h"
#include "engine/system_theme.h"
#include "engine/url_launcher.h"
#include "engine/video_output.h"
#include "engine/video_player.h"
#include "engine/window_manager.h"
#include "host/console_decision.h"
#include "host/engine_arguments.h"
#include "host/plugin_registration.h"
#include "host/theme_decision.h"
#include "host/window_geometry.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace merova {
namespace {

struct DpiCase {
    unsigned dpi;
    PixelRect expected;
};

class WindowGeometryTest : public ::testing::TestWithParam<DpiCase> {};

// The factor is dpi / 96 and applies to position and size alike. At 168 it is 1.75, so 10 becomes
// 17.5 and is cut to 17, while 1280 x 720 becomes exactly 2240 x 1260.
TEST_P(WindowGeometryTest, StartWindowIsScaledByMonitorDpi) {
    const auto& [dpi, expected] = GetParam();
    EXPECT_EQ(scaledWindowRect(dpi, 10, 10, 1280, 720), expected);
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowGeometryTest,
                         ::testing::Values(DpiCase{96, {10, 10, 1280, 720}},
                                           DpiCase{120, {12, 12, 1600, 900}},
                                           DpiCase{144, {15, 15, 1920, 1080}},
                                           DpiCase{168, {17, 17, 2240, 1260}}));

TEST(WindowGeometry, ProductsAreTruncatedTowardZero) {
    // 10 * 1.25 = 12.5 and 7 * 1.75 = 12.25: both end on 12.
    EXPECT_EQ(scaledWindowRect(120, 10, -7, 1, 1).x, 12);
    // The negative product tells truncation from rounding down: -7 * 1.75 = -12.25 must give -12,
    // where a floor would give -13.
    EXPECT_EQ(scaledWindowRect(168, 0, -7, 1, 1).y, -12);
}

struct Utf16Case {
    const char* name;
    std::u16string argument;
    std::string expected;
};

// An unpaired surrogate empties the whole argument, including the valid "x" after it. The bad
// cases reuse the halves of U+1F3A5, which UTF-16 writes as D83C DFA5, so only their pairing and
// order differ from the valid case.
TEST(EngineArguments, Utf16ArgumentsAfterTheProgramPathBecomeUtf8) {
    const std::vector<Utf16Case> cases = {
        {"ascii", u"--verbose", "--verbose"},
        {"turkish", u"\u0130stanbul-\u015f\u011f\u00fc", "\xC4\xB0stanbul-\xC5\x9F\xC4\x9F\xC3\xBC"},
        {"surrogate pair", u"\U0001F3A5", "\xF0\x9F\x8E\xA5"},
        {"empty", u"", ""},
        {"lone high surrogate", std::u16string(1, char16_t(0xD83C)) + u"x", ""},
        {"lone low surrogate", std::u16string(1, char16_t(0xDFA5)), ""},
        {"reversed pair", std::u16string{char16_t(0xDFA5), char16_t(0xD83C)}, ""},
    };
    // The program path is dropped by the conversion, so converted[i] lines up with cases[i].
    std::vector<std::u16string> argv = {u"C:\\merova\\merova.exe"};
    for (const auto& c : cases)
        argv.push_back(c.argument);
    const auto converted = engineArgumentsFromUtf16(argv);
    // This must stop the test on a mismatch, because the loop below indexes converted by the size
    // of cases.
    ASSERT_EQ(converted.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(converted[i], cases[i].expected) << cases[i].name;
}

TEST(EngineArguments, OnlyTheProgramPathGivesAnEmptyList) {
    EXPECT_TRUE(engineArgumentsFromUtf16({u"merova.exe"}).empty());
    EXPECT_TRUE(engineArgumentsFromUtf16({}).empty());
    const char* argv[] = {"merova"};
    EXPECT_TRUE(engineArgumentsFromArgv(1, argv).empty());
}

TEST(EngineArguments, InvalidUtf8ArgumentsBecomeEmptyAndKeepTheirPlace) {
    // After "ok" come a lead byte without its continuation, an overlong form of "/", the encoded
    // surrogate U+D800, and U+110000, which lies past the last code point. The final valid
    // "\xC3\xBC" shows that a bad argument does not shift its successors.
    const char* argv[] = {"merova", "ok", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\xBC"};
    const auto converted = engineArgumentsFromArgv(7, argv);
    EXPECT_EQ(converted, (std::vector<std::string>{"ok", "", "", "", "", "\xC3\xBC"}));
}

TEST(ThemeDecision, RegistryValueChoosesTheTitleBar) {
    EXPECT_EQ(darkTitleBarFromLightThemeValue(0u), std::optional<bool>(true));
    EXPECT_EQ(darkTitleBarFromLightThemeValue(1u), std::optional<bool>(false));
    // Any nonzero value tested counts as light, not just 1; a missing value gives no decision
    // rather than a default.
    EXPECT_EQ(darkTitleBarFromLightThemeValue(7u), std::optional<bool>(false));
    EXPECT_EQ(darkTitleBarFromLightThemeValue(std::nullopt), std::nullopt);
}

TEST(ConsoleDecision, OwnConsoleOnlyUnderADebuggerWithoutAParentConsole) {
    struct Case {
        bool attachedToParent;
        bool debugger;
        bool opensOwn;
    };
    // These are all four combinations of the two flags; a parent console wins even when a debugger
    // is present.
    for (const Case c : {Case{true, false, false}, Case{true, true, false}, Case{false, false, false},
                         Case{false, true, true}})
        EXPECT_EQ(shouldOpenOwnConsole(c.attachedToParent, c.debugger), c.opensOwn)
            << "attached " << c.attachedToParent << ", debugger " << c.debugger;
}

TEST(PluginRegistration, NinePluginsInTheirFixedOrderEachFoundByItsInterface) {
    // The window is declared before the registrar that receives its pointer, so it is destroyed
    // after it.
    QWidget window;
    PluginRegistrar registrar(&window);
    registerNativePlugins(registrar);
    // The list comparison also checks order, so moving a registration fails here even if each
    // lookup below still succeeds.
    EXPECT_EQ(registrar.names(), QStringList({"network_reachability", "platform_locale", "video_player",
                                              "video_output", "screen_brightness", "screen_geometry",
                                              "system_theme", "url_launcher", "window_manager"}));
    EXPECT_NE(registrar.find<NetworkReachability>(), nullptr);
    EXPECT_NE(registrar.find<PlatformLocale>(), nullptr);
    EXPECT_NE(registrar.find<VideoPlayerLibrary>(), nullptr);
    EXPECT_NE(registrar.find<VideoOutput>(), nullptr);
    EXPECT_NE(registrar.find<ScreenBrightness>(), nullptr);
    EXPECT_NE(registrar.find<ScreenGeometry>(), nullptr);
    EXPECT_NE(registrar.find<SystemTheme>(), nullptr);
    EXPECT_NE(registrar.find<UrlLauncher>(), nullptr);
    EXPECT_NE(registrar.find<WindowManager>(), nullptr);
}

} // namespace
} // namespace merova

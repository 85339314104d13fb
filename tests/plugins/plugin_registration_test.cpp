/*
 * Checks that a plug-in registered under its name is also found by its interface, and that both
 * ways lead to the same object. A parameterized test registers one plug-in at a time in a fresh
 * registrar, and a last test puts them side by side to show that one interface lookup does not
 * return another's plug-in. A new plug-in needs a row in the table, and a registration, a
 * comparison and a higher count in the last test.
 */
#include "engine/network_reachability.h"
#include "engine/platform_locale.h"
#include "engine/screen_brightness.h"
#include "engine/screen_geometry.h"
#include "engine/system_theme.h"
#include "engine/url_launcher.h"
#include "engine/window_manager.h"
#include "plugins/registration.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace merova {
namespace {

struct PluginCase {
    const char* name;
    void (*registerPlugin)(PluginRegistrar&);
    // Returns a plain QObject pointer so that lookups for different interfaces fit one table
    // column.
    std::function<QObject*(const PluginRegistrar&)> findByInterface;
};

// Wraps the templated find, which needs its interface at compile time, in a callable that the
// table can hold. The conversion in the lambda compiles only for an interface that derives from
// QObject.
template <class Interface> std::function<QObject*(const PluginRegistrar&)> finder() {
    return [](const PluginRegistrar& registrar) -> QObject* { return registrar.find<Interface>(); };
}

class PluginRegistrationTest : public ::testing::TestWithParam<PluginCase> {};

TEST_P(PluginRegistrationTest, RegistersUnderItsNameAndIsFoundByItsInterface) {
    // Declared before the registrar, so it is destroyed after it and the pointer handed over stays
    // valid for the registrar's whole life.
    QWidget window;
    PluginRegistrar registrar(&window);
    GetParam().registerPlugin(registrar);

    // Comparing the whole list also catches a registration that adds a second name.
    EXPECT_EQ(registrar.names(), QStringList{GetParam().name});
    QObject* byName = registrar.plugin(GetParam().name);
    ASSERT_NE(byName, nullptr);
    // Compares addresses: an equal but separate object would fail.
    EXPECT_EQ(GetParam().findByInterface(registrar), byName);
}

// The last argument names the test instances after the plug-ins. GoogleTest needs such names to be
// unique and made of letters, digits or underscores, which binds the plug-in name constants too.
INSTANTIATE_TEST_SUITE_P(
    NativePlugins, PluginRegistrationTest,
    ::testing::Values(
        PluginCase{kNetworkReachabilityPlugin, registerNetworkReachabilityPlugin,
                   finder<NetworkReachability>()},
        PluginCase{kPlatformLocalePlugin, registerPlatformLocalePlugin, finder<PlatformLocale>()},
        PluginCase{kScreenBrightnessPlugin, registerScreenBrightnessPlugin, finder<ScreenBrightness>()},
        PluginCase{kScreenGeometryPlugin, registerScreenGeometryPlugin, finder<ScreenGeometry>()},
        PluginCase{kSystemThemePlugin, registerSystemThemePlugin, finder<SystemTheme>()},
        PluginCase{kUrlLauncherPlugin, registerUrlLauncherPlugin, finder<UrlLauncher>()},
        PluginCase{kWindowManagerPlugin, registerWindowManagerPlugin, finder<WindowManager>()}),
    [](const ::testing::TestParamInfo<PluginCase>& info) { return std::string(info.param.name); });

TEST(PluginRegistrationTest, AllSevenLiveSideBySideEachFoundByItsOwnInterface) {
    QWidget window;
    PluginRegistrar registrar(&window);
    registerNetworkReachabilityPlugin(registrar);
    registerPlatformLocalePlugin(registrar);
    registerScreenBrightnessPlugin(registrar);
    registerScreenGeometryPlugin(registrar);
    registerSystemThemePlugin(registrar);
    registerUrlLauncherPlugin(registrar);
    registerWindowManagerPlugin(registrar);

    // Must grow with the registrations above.
    EXPECT_EQ(registrar.names().size(), 7);
    EXPECT_EQ(registrar.find<NetworkReachability>(), registrar.plugin(kNetworkReachabilityPlugin));
    EXPECT_EQ(registrar.find<PlatformLocale>(), registrar.plugin(kPlatformLocalePlugin));
    EXPECT_EQ(registrar.find<ScreenBrightness>(), registrar.plugin(kScreenBrightnessPlugin));
    EXPECT_EQ(registrar.find<ScreenGeometry>(), registrar.plugin(kScreenGeometryPlugin));
    EXPECT_EQ(registrar.find<SystemTheme>(), registrar.plugin(kSystemThemePlugin));
    EXPECT_EQ(registrar.find<UrlLauncher>(), registrar.plugin(kUrlLauncherPlugin));
    EXPECT_EQ(registrar.find<WindowManager>(), registrar.plugin(kWindowManagerPlugin));
}

} // namespace
} // namespace merova

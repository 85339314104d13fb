#include "engine/platform_locale.h"
#include "plugins/registration.h"

#include <gtest/gtest.h>

namespace merova {
namespace {

// The test runs with LC_ALL=tr_TR.UTF-8: the platform's locale reaches the application unchanged.
TEST(PlatformLocaleTest, ReportsThePlatformLocaleName) {
    PluginRegistrar registrar;
    registerPlatformLocalePlugin(registrar);
    auto* locale = registrar.find<PlatformLocale>();
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->localeName(), QStringLiteral("tr_TR"));
}

} // namespace
} // namespace merova

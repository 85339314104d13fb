/*
 * Checks which URLs may be handed to the desktop and that the launcher refuses the rest. One table
 * serves both tests: the policy function sees every row, the plug-in just the refused ones.
 * Opening a folder has its own test, because it takes a path and asks for an existing directory
 * instead of an allowed scheme.
 */
#include "engine/url_launcher.h"
#include "plugins/registration.h"
#include "plugins/url_launcher/url_scheme_policy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace merova {
namespace {

struct UrlCase {
    const char* url;
    bool launchable;
};

const UrlCase kUrlCases[] = {
    {"https://merova.example.com/kvkk", true},
    {"http://example.com", true},
    {"HTTPS://Example.COM/Path", true},
    {"mailto:support@example.com", true},
    {"mailto:support@example.com?subject=Hello", true},
    {"", false},
    {"file:///etc/passwd", false},
    {"file://server/share/run.exe", false},
    {"javascript:alert(1)", false},
    {"merova://open/camera/7", false},
    {"ms-settings:network", false},
    {"data:text/html,<script>alert(1)</script>", false},
    {"ftp://example.com/file", false},
    {"www.example.com", false},
    {"/relative/path", false},
    {"https://", false},
    {"http:///no-host", false},
    {"mailto:", false},
};

TEST(UrlSchemePolicyTest, OnlyWebPagesAndMailAddressesAreLaunchable) {
    for (const UrlCase& c : kUrlCases)
        EXPECT_EQ(isLaunchableUrl(QUrl(QString::fromUtf8(c.url))), c.launchable) << c.url;
}

// Only refused URLs go through the plug-in here: an allowed one would open the user's browser.
TEST(UrlLauncherPluginTest, RefusesWhatThePolicyRefuses) {
    PluginRegistrar registrar;
    registerUrlLauncherPlugin(registrar);
    auto* launcher = registrar.find<UrlLauncher>();
    ASSERT_NE(launcher, nullptr);
    for (const UrlCase& c : kUrlCases) {
        // Keep this condition when adding rows; it is what stops the test run from opening real
        // pages.
        if (!c.launchable) {
            EXPECT_FALSE(launcher->launch(QUrl(QString::fromUtf8(c.url)))) << c.url;
        }
    }
}

// Only what is not an existing folder goes through here: a folder would open the file manager.
TEST(UrlLauncherPluginTest, OpensNothingButAnExistingFolder) {
    PluginRegistrar registrar;
    registerUrlLauncherPlugin(registrar);
    auto* launcher = registrar.find<UrlLauncher>();
    ASSERT_NE(launcher, nullptr);
    // Removed with its content when the test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file must really exist, so that its refusal shows a check for a directory and not merely
    // for existence.
    QFile file(QDir(folder.path()).filePath(QStringLiteral("run.exe")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A null path, an existing file, a missing entry and a web address: four ways of not being a
    // folder. The last one must not slip through as a URL to open.
    for (const QString& path :
         {QString(), file.fileName(), QDir(folder.path()).filePath(QStringLiteral("missing")),
          QStringLiteral("https://example.com")})
        EXPECT_FALSE(launcher->openFolder(path)) << path.toStdString();
}

} // namespace
} // namespace merova

/*
 * Tests how a palette is read as light or dark and where its accent comes from, then checks that
 * the plug-in follows palette changes of the running application. The palette belongs to the whole
 * process, so the plug-in test saves it first and puts it back at the end. Its steps build on each
 * other: a step counts the signals since the spy was attached.
 */
#include "engine/system_theme.h"
#include "plugins/registration.h"
#include "plugins/system_theme/palette_theme_rules.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace merova {
namespace {

// Sets just the three roles these tests vary; the other roles keep the values of a default
// QPalette.
QPalette paletteOf(QColor window, QColor text, QColor highlight = QColor(0x30, 0x8c, 0xc6)) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

TEST(PaletteThemeRulesTest, DarkWhenTheWindowIsDarkerThanItsText) {
    struct Case {
        QColor window;
        QColor text;
        bool dark;
    };
    // Window and text are judged against each other, so coloured windows such as the dark blue one
    // work too. Equal greys give no difference and must count as light, which means the comparison
    // has to be strict.
    const Case cases[] = {
        {QColor(0xef, 0xef, 0xef), Qt::black, false}, // Fusion light
        {QColor(0x35, 0x35, 0x35), Qt::white, true},  // a common dark palette
        {Qt::black, QColor(0x80, 0x80, 0x80), true},
        {QColor(0x1e, 0x3a, 0x5f), QColor(0xe0, 0xe0, 0xe0), true}, // dark blue window
        {QColor(0xff, 0xff, 0xe0), QColor(0x20, 0x20, 0x60), false},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), false}, // undecidable: light
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDarkPalette(paletteOf(c.window, c.text)), c.dark) << c.window.name().toStdString();
}

TEST(PaletteThemeRulesTest, AccentIsTheHighlight) {
    EXPECT_EQ(accentColorOf(paletteOf(Qt::white, Qt::black, QColor(0x4a, 0x82, 0xff))),
              QColor(0x4a, 0x82, 0xff));
}

TEST(SystemThemePluginTest, FollowsApplicationPaletteChanges) {
    const QPalette original = QApplication::palette();
    // Set before the plug-in is registered, so that it starts from a known light theme whatever
    // the desktop uses.
    QApplication::setPalette(paletteOf(QColor(0xf0, 0xf0, 0xf0), Qt::black));
    PluginRegistrar registrar;
    registerSystemThemePlugin(registrar);
    auto* theme = registrar.find<SystemTheme>();
    ASSERT_NE(theme, nullptr);
    EXPECT_FALSE(theme->isDark());
    QSignalSpy changes(theme, &SystemTheme::themeChanged);

    QApplication::setPalette(paletteOf(QColor(0x35, 0x35, 0x35), Qt::white, QColor(0xff, 0x80, 0x00)));
    // Window, text and accent change together but must give one signal. No event loop runs in
    // between, so the signal has to arrive before setPalette returns.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_TRUE(theme->isDark());
    EXPECT_EQ(theme->accentColor(), QColor(0xff, 0x80, 0x00));

    // A new accent alone is a change of theme too.
    QApplication::setPalette(paletteOf(QColor(0x35, 0x35, 0x35), Qt::white, QColor(0x00, 0x80, 0xff)));
    ASSERT_EQ(changes.count(), 2);
    // The theme was dark already and is reported as dark again: the signal's argument is the
    // current state, not a sign that it flipped.
    EXPECT_TRUE(changes.at(1).at(0).toBool());
    EXPECT_EQ(theme->accentColor(), QColor(0x00, 0x80, 0xff));

    // Keeps the accent of the previous step, so this signal comes from the switch back to light.
    QApplication::setPalette(paletteOf(QColor(0xf0, 0xf0, 0xf0), Qt::black, QColor(0x00, 0x80, 0xff)));
    ASSERT_EQ(changes.count(), 3);
    EXPECT_FALSE(changes.at(2).at(0).toBool());
    EXPECT_FALSE(theme->isDark());

    // Later tests in the same process would otherwise run with this test's colours.
    QApplication::setPalette(original);
}

} // namespace
} // namespace merova

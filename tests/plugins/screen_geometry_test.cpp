/*
 * Tests the choice of a monitor for a point on made-up desks, then the plug-in on the screens the
 * test platform really has. The rule is the same in both: the monitor containing the point, else
 * the primary one, else the first, and nothing for an empty list. The plug-in test can therefore
 * check only properties that hold for any screen setup.
 */
#include "engine/screen_geometry.h"
#include "plugins/registration.h"
#include "plugins/screen_geometry/monitor_selection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace merova {
namespace {

// The visible area is 40 pixels shorter at the bottom, as with a task bar, so the full and the
// usable area differ.
MonitorInfo monitor(const char* name, QRect geometry, bool primary) {
    return MonitorInfo{QString::fromUtf8(name), geometry, geometry.adjusted(0, 0, 0, -40), 1.0, primary};
}

TEST(MonitorSelectionTest, PicksTheMonitorUnderThePointElseThePrimary) {
    // A secondary monitor left of the primary one, as on many desks: negative coordinates.
    const QVector<MonitorInfo> desk{monitor("left", QRect(-1280, 0, 1280, 1024), false),
                                    monitor("main", QRect(0, 0, 1920, 1080), true)};
    // Without a primary monitor a point outside both falls back to the first in the list.
    const QVector<MonitorInfo> noPrimary{monitor("one", QRect(0, 0, 800, 600), false),
                                         monitor("two", QRect(800, 0, 800, 600), false)};
    struct Case {
        const QVector<MonitorInfo>* monitors;
        QPoint point;
        const char* expected; // nullptr: nothing
    };
    const QVector<MonitorInfo> none;
    // The left monitor covers x from -1280 to -1 and y from 0 to 1023. So (-1, 500) is its last
    // column, while (-500, 1050) lies below it on no monitor and goes to "main". (1919, 1079) is
    // the last pixel of "main"; (1920, 500) is just outside and reaches "main" through the
    // fallback.
    const Case cases[] = {
        {&desk, QPoint(100, 100), "main"},    {&desk, QPoint(-1, 500), "left"},
        {&desk, QPoint(-1280, 0), "left"},    {&desk, QPoint(1919, 1079), "main"},
        {&desk, QPoint(1920, 500), "main"},   {&desk, QPoint(-500, 1050), "main"},
        {&noPrimary, QPoint(900, 10), "two"}, {&noPrimary, QPoint(5000, 10), "one"},
        {&none, QPoint(0, 0), nullptr},
    };
    for (const Case& c : cases) {
        const auto found = monitorContaining(*c.monitors, c.point);
        if (!c.expected) {
            EXPECT_FALSE(found.has_value());
            continue;
        }
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(found.has_value()) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(found->name, QString::fromUtf8(c.expected)) << c.point.x() << "," << c.point.y();
    }
}

TEST(ScreenGeometryPluginTest, ListsTheScreensWithOnePrimary) {
    PluginRegistrar registrar;
    registerScreenGeometryPlugin(registrar);
    auto* geometry = registrar.find<ScreenGeometry>();
    ASSERT_NE(geometry, nullptr);

    const auto monitors = geometry->monitors();
    ASSERT_FALSE(monitors.isEmpty());
    // Exactly one primary is needed, since the fallback would be ambiguous with two.
    EXPECT_EQ(std::count_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.primary; }),
              1);
    for (const MonitorInfo& m : monitors) {
        EXPECT_FALSE(m.geometry.isEmpty());
        EXPECT_TRUE(m.geometry.contains(m.visibleArea)) << m.name.toStdString();
        EXPECT_GT(m.scaleFactor, 0.0);
    }
    // A point far from any real screen forces the fallback through the plug-in as well.
    const auto farAway = geometry->monitorAt(QPoint(-100000, -100000));
    ASSERT_TRUE(farAway.has_value());
    EXPECT_TRUE(farAway->primary);
}

} // namespace
} // namespace merova

/*
 * Builds temporary folders laid out like a backlight directory, with one subfolder per device
 * holding a brightness and a max_brightness file, and reads them back. The result is current
 * divided by maximum, from 0 to 1, or nothing when no device is usable. A case lists its devices;
 * the fixture writes them to disk before the single read.
 */
#include "plugins/screen_brightness/backlight_reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace merova {
namespace {

struct Device {
    const char* name;
    const char* brightness; // nullptr: the file is missing
    const char* maxBrightness;
};

struct BrightnessCase {
    const char* label;
    std::vector<Device> devices;
    std::optional<double> expected;
};

class BacklightFolderTest : public ::testing::TestWithParam<BrightnessCase> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so nothing is written to an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    void writeDevice(const Device& device) {
        const QString folder = m_root.filePath(QString::fromUtf8(device.name));
        // A fatal assertion leaves just this helper, not the calling test, and it compiles only in
        // functions returning void.
        ASSERT_TRUE(QDir().mkpath(folder));
        writeFile(folder + "/brightness", device.brightness);
        writeFile(folder + "/max_brightness", device.maxBrightness);
    }

    static void writeFile(const QString& path, const char* content) {
        // Leaves the file out altogether, which is a different case from an empty file.
        if (!content)
            return;
        // The destructor closes and flushes the file, so its content is on disk before the reader
        // opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_root;
};

TEST_P(BacklightFolderTest, ReadsTheFirstUsableDevice) {
    for (const Device& device : GetParam().devices)
        writeDevice(device);
    const auto brightness = brightnessFromBacklightFolder(m_root.path());
    // Presence is compared first and stops the test on a mismatch, so the expected value below is
    // dereferenced only when it exists.
    ASSERT_EQ(brightness.has_value(), GetParam().expected.has_value());
    if (brightness) {
        EXPECT_DOUBLE_EQ(*brightness, *GetParam().expected);
    }
}

// 480 of 960 gives 0.5 despite the line ends, and 20 of 15 is held at 1.0. In FirstByNameWins
// b_panel is written first, yet a_panel's 3 of 4 gives 0.75, so name order decides, not creation
// order. In the last case a_panel is unreadable and b_panel's 1 of 4 gives 0.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, BacklightFolderTest,
    ::testing::Values(
        BrightnessCase{"NoDevice", {}, std::nullopt},
        BrightnessCase{"Half", {{"intel_backlight", "480\n", "960\n"}}, 0.5},
        BrightnessCase{"Off", {{"acpi_video0", "0", "15"}}, 0.0},
        BrightnessCase{"AboveMaximumIsClamped", {{"acpi_video0", "20", "15"}}, 1.0},
        BrightnessCase{"ZeroMaximumIsUnusable", {{"acpi_video0", "0", "0"}}, std::nullopt},
        BrightnessCase{"GarbageIsUnusable", {{"acpi_video0", "bright", "15"}}, std::nullopt},
        BrightnessCase{"NegativeIsUnusable", {{"acpi_video0", "-3", "15"}}, std::nullopt},
        BrightnessCase{"MissingMaximumIsUnusable", {{"acpi_video0", "5", nullptr}}, std::nullopt},
        BrightnessCase{"FirstByNameWins", {{"b_panel", "1", "4"}, {"a_panel", "3", "4"}}, 0.75},
        BrightnessCase{"UnusableDeviceIsSkipped", {{"a_panel", "x", "4"}, {"b_panel", "1", "4"}}, 0.25}),
    [](const ::testing::TestParamInfo<BrightnessCase>& info) { return std::string(info.param.label); });

TEST(BacklightFolderMissingTest, NoFolderGivesNothing) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The path is never created: a missing folder must give the same empty result as a folder
    // without devices.
    EXPECT_EQ(brightnessFromBacklightFolder(root.filePath("absent")), std::nullopt);
}

} // namespace
} // namespace merova

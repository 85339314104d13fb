/*
 * Checks the status marks and the grid geometry as plain calculations, with no widget involved.
 * The expected numbers follow from tiles at most 500 wide, gaps of 10 and a 16:9 shape. Positions
 * are in content coordinates starting at 0, and index ranges exclude their end.
 */
#include "utilities/grid_layout_math.h"
#include "utilities/tile_marks.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace merova {
namespace {

TEST(TileMarksTest, StatusDecidesTheMarks) {
    struct Case {
        std::optional<qint64> status;
        TileMarks marks;
    };
    // Status 0 is live while a missing status is not, so the two must not be merged. Recording
    // appears only together with live, for 4 and 8.
    const std::vector<Case> cases = {
        {1, {.live = true, .recording = false}},  {3, {.live = true, .recording = false}},
        {4, {.live = true, .recording = true}},   {8, {.live = true, .recording = true}},
        {2, {.live = false, .recording = false}}, {5, {.live = false, .recording = false}},
        {6, {.live = false, .recording = false}}, {0, {.live = true, .recording = false}},
        {7, {.live = true, .recording = false}},  {std::nullopt, {.live = false, .recording = false}},
    };
    for (const auto& c : cases) {
        const TileMarks marks = TileMarks::forStatus(c.status);
        EXPECT_EQ(marks.live, c.marks.live) << "status " << c.status.value_or(-1);
        EXPECT_EQ(marks.recording, c.marks.recording) << "status " << c.status.value_or(-1);
    }
}

TEST(GridLayoutMathTest, TilesStayWithinTheLargestWidthWithTheFewestColumns) {
    struct Case {
        double width;
        int columns;
    };
    // The edge lies at 1010 = 2 * 500 + 10. At 1011 two columns would be 500.5 wide, so a third is
    // added. At 2560 five columns would be (2560 - 40) / 5 = 504 wide, hence six.
    const std::vector<Case> cases = {{300, 1},  {500, 1},  {505, 2},  {510, 2}, {1010, 2},
                                     {1011, 3}, {1200, 3}, {1920, 4}, {2560, 6}};
    for (const auto& c : cases) {
        const GridLayoutMath math(c.width, 100);
        EXPECT_EQ(math.columns(), c.columns) << "width " << c.width;
        EXPECT_LE(math.tileWidth(), GridLayoutMath::kMaxTileWidth + 1e-9) << "width " << c.width;
        // The row is exactly filled: tiles plus gaps make the width.
        EXPECT_NEAR(math.columns() * math.tileWidth() + (math.columns() - 1) * GridLayoutMath::kSpacing,
                    c.width, 1e-6);
        EXPECT_NEAR(math.tileWidth() / math.tileHeight(), 16.0 / 9.0, 1e-9);
    }
}

TEST(GridLayoutMathTest, PlacesTilesRowByRowTenApart) {
    const GridLayoutMath math(1010, 5); // two columns of 500
    // The fifth tile starts a third row. A tile is 500 * 9 / 16 = 281.25 high, so the second row
    // begins at 281.25 + 10 = 291.25.
    EXPECT_EQ(math.rows(), 3);
    EXPECT_EQ(math.tileRect(0), QRectF(0, 0, 500, 281.25));
    EXPECT_EQ(math.tileRect(1), QRectF(510, 0, 500, 281.25));
    EXPECT_EQ(math.tileRect(2), QRectF(0, 291.25, 500, 281.25));
    // Gaps lie between rows only; none follows the last.
    EXPECT_DOUBLE_EQ(math.contentHeight(), 3 * 281.25 + 2 * 10);

    EXPECT_EQ(math.indexAt(250, 100), 0);
    EXPECT_EQ(math.indexAt(505, 100), -1); // the gap between columns
    EXPECT_EQ(math.indexAt(600, 286), -1); // the gap between rows
    EXPECT_EQ(math.indexAt(600, 300), 3);
    // The third row starts at 582.5, so this point falls in cell 2 * 2 + 1 = 5, one past the last
    // index.
    EXPECT_EQ(math.indexAt(600, 600), -1); // the empty cell after the last tile
}

TEST(GridLayoutMathTest, IndexRangeCoversTheRowsMeetingTheBand) {
    const GridLayoutMath math(1010, 9); // 5 rows, pitch 291.25
    EXPECT_EQ(math.indexRange(0, 100), std::make_pair(0, 2));
    EXPECT_EQ(math.indexRange(0, 300), std::make_pair(0, 4));
    // Row 1 spans 291.25 to 572.5 and row 2 starts at 582.5, so the band meets both: tiles 2 to 5.
    EXPECT_EQ(math.indexRange(300, 600), std::make_pair(2, 6));
    // Row 3 spans 873.75 to 1155, which makes 6 the first index. The end is held at the tile
    // count, though five full rows would give 10.
    EXPECT_EQ(math.indexRange(1000, 5000), std::make_pair(6, 9));
    // An empty band gives an empty range, as does a grid without tiles.
    EXPECT_EQ(math.indexRange(100, 100), std::make_pair(0, 0));
    EXPECT_EQ(GridLayoutMath(800, 0).indexRange(0, 1000), std::make_pair(0, 0));
}

} // namespace
} // namespace merova

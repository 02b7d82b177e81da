// The one clipping routine: the block shrinks to what lies inside every picture and all
// origins move together.
#include "gfx/clip.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The destination becomes places[0] and the source places[1]; each holds the block's origin
// followed by the size of its picture.
struct ClipCase {
  const char* name;
  std::int32_t width, height;
  BlockPlacement destination, source;
  ClippedBlock expected;
  std::int32_t dx, dy, sx, sy;  // origins after clipping
};

TEST(ClipBlock, ShrinksToThePartInsideBothPictures) {
  // "left of destination" loses 2 columns: the width goes from 5 to 3, the destination to 0 and
  // the source to 2. In "huge block from far left" the source needs 2000000005 columns cut, which
  // moves the destination to 5 and leaves 10 - 5 = 5 columns.
  const ClipCase cases[] = {
      {"inside", 4, 3, {1, 1, 10, 10}, {2, 2, 10, 10}, {4, 3}, 1, 1, 2, 2},
      {"left of destination", 5, 2, {-2, 0, 10, 10}, {0, 0, 10, 10}, {3, 2}, 0, 0, 2, 0},
      {"above source", 3, 5, {0, 0, 10, 10}, {0, -4, 10, 10}, {3, 1}, 0, 4, 0, 0},
      {"past right and bottom", 8, 8, {6, 7, 10, 10}, {0, 0, 10, 10}, {4, 3}, 6, 7, 0, 0},
      {"source smaller", 10, 10, {0, 0, 10, 10}, {3, 3, 5, 6}, {2, 3}, 0, 0, 3, 3},
      {"wholly outside", 3, 3, {10, 0, 10, 10}, {0, 0, 10, 10}, {0, 0}, 10, 0, 0, 0},
      {"negative size", -3, 3, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0}, 0, 0, 0, 0},
      {"picture without size", 3, 3, {0, 0, 0, 10}, {0, 0, 10, 10}, {0, 0}, 0, 0, 0, 0},
      {"extreme coordinates",
       INT32_MAX,
       INT32_MAX,
       {INT32_MIN, INT32_MIN, 10, 10},
       {0, 0, 10, 10},
       {0, 0},
       INT32_MIN,
       INT32_MIN,
       0,
       0},
      {"huge block from far left",
       INT32_MAX,
       2,
       {-2000000000, 0, 10, 10},
       {-2000000005, 0, 10, 10},
       {5, 2},
       5,
       0,
       0,
       0},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // ClipBlock moves the origins in place, so it gets copies of the table's entries.
    BlockPlacement places[] = {c.destination, c.source};
    const ClippedBlock block = ClipBlock(c.width, c.height, places);
    // For an empty block the origins are not compared; the values the table gives for them have no
    // effect.
    if (c.expected.IsEmpty()) {
      EXPECT_TRUE(block.IsEmpty());
      continue;
    }
    EXPECT_EQ(block.width, c.expected.width);
    EXPECT_EQ(block.height, c.expected.height);
    EXPECT_EQ(places[0].x, c.dx);
    EXPECT_EQ(places[0].y, c.dy);
    EXPECT_EQ(places[1].x, c.sx);
    EXPECT_EQ(places[1].y, c.sy);
  }
}

}  // namespace

// The table layout: where each slot's card lies, which card a click finds, and taking a
// card off the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "cards/deck.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "scenes/table_layout.h"
#include "support/temp_directory.h"

namespace {

class TableLayout : public ::testing::Test {
 protected:
  TableLayout() {
    headless::Reset();
    game = std::make_unique<Game>();
    const auto order = DealOrder(1234567);
    std::copy(order.begin(), order.end(), game->deck);
  }
  ~TableLayout() override {
    game.reset();
    headless::Reset();
  }

  TempDirectory directory;  // the Game writes its ranking here at the end
  std::unique_ptr<Game> game;
};

TEST_F(TableLayout, RectanglesFollowTheRowsAndColumns) {
  LayOutTable(*game);
  const struct {
    int slot;
    Rect rect;
  } cases[] = {
      {0, {18, 24, 95, 126}},     {6, {588, 24, 665, 126}},   {7, {18, 150, 95, 252}},
      {10, {303, 150, 380, 252}}, {20, {588, 276, 665, 378}}, {27, {588, 402, 665, 504}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotRect(c.slot), c.rect) << c.slot;
    EXPECT_EQ(game->cardRects[game->deck[c.slot]], c.rect) << c.slot;
  }
  EXPECT_EQ(game->cardRects[0], Rect{}) << "entry 0 is never used";
}

TEST_F(TableLayout, CardAtFindsTheCardOverItsInclusiveArea) {
  LayOutTable(*game);
  const std::int32_t first = game->deck[0];
  const std::int32_t last = game->deck[27];
  const struct {
    std::int32_t x, y, id;
  } cases[] = {
      {18, 24, first},     {95, 126, first},  // one pixel beyond the drawn card still counts
      {96, 24, 0},         {18, 127, 0},
      {17, 24, 0},         {18, 23, 0},
      {112, 60, 0},        {113, 60, game->deck[1]},  // the 17-pixel gap between columns
      {50, 149, 0},        {50, 150, game->deck[7]},  // the 23-pixel gap between rows
      {588, 402, last},    {665, 504, last},
      {666, 504, 0},       {665, 505, 0},
      {700, 300, 0},       {800, 600, 0},
      {-1, 24, 0},         {18, -1, 0},
      {801, 0, 0},         {0, 601, 0},
      {100000, 100000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CardAt(*game, c.x, c.y), c.id) << c.x << "," << c.y;

  // Every card owns exactly its 78 × 103 area.
  int counted[kCardCount + 1] = {};
  for (int y = 0; y < kCardMapHeight; ++y)
    for (int x = 0; x < kCardMapWidth; ++x) ++counted[game->cardMap[y][x]];
  for (int id = 1; id <= kCardCount; ++id) EXPECT_EQ(counted[id], 78 * 103) << id;
}

TEST_F(TableLayout, RemovedCardLeavesNothingToClick) {
  LayOutTable(*game);
  const std::int32_t id = game->deck[8];
  const Rect rect = game->cardRects[id];
  RemoveCard(*game, id);
  EXPECT_EQ(game->cardRects[id], Rect{});
  for (std::int32_t y = rect.top; y <= rect.bottom; ++y)
    for (std::int32_t x = rect.left; x <= rect.right; ++x) ASSERT_EQ(CardAt(*game, x, y), 0);
  // Its neighbours are untouched.
  EXPECT_EQ(CardAt(*game, rect.left - 95, rect.top), game->deck[7]);
  EXPECT_EQ(CardAt(*game, rect.left + 95, rect.bottom), game->deck[9]);
  EXPECT_EQ(CardAt(*game, rect.left, rect.top + 126), game->deck[15]);

  RemoveCard(*game, id);  // a second removal changes nothing
  EXPECT_EQ(CardAt(*game, rect.left - 95, rect.top), game->deck[7]);
}

// A touch's reach at the picture's scale on a phone 390 and 320 CSS pixels wide, as the page
// works it out: 22 CSS pixels in game pixels, rounded up.
constexpr std::int32_t kReach390 = 46;
constexpr std::int32_t kReach320 = 55;

TEST_F(TableLayout, ATouchFindsTheNearestCardWithinItsReach) {
  LayOutTable(*game);
  const std::int32_t* deck = game->deck;
  const struct {
    const char* what;
    std::int32_t x, y, reach, id;
  } cases[] = {
      {"on a card", 50, 60, kReach390, deck[0]},
      {"a mouse in the gap finds nothing", 100, 60, 0, 0},
      {"the gap's left part: the left card", 100, 60, kReach390, deck[0]},
      {"the gap's right part: the right card", 108, 60, kReach390, deck[1]},
      {"the gap's middle: the lower id", 104, 60, kReach390, std::min(deck[0], deck[1])},
      {"between rows, nearer the upper", 50, 130, kReach390, deck[0]},
      {"between rows, nearer the lower", 50, 146, kReach390, deck[7]},
      {"beside the last column, within reach", 700, 60, kReach390, deck[6]},
      {"beside the last column, beyond reach", 720, 60, kReach390, 0},
      {"the same place on a narrower phone", 720, 60, kReach320, deck[6]},
      {"below the last row, at the reach's end", 50, 504 + kReach390, kReach390, deck[21]},
      {"a corner's diagonal beyond reach", 665 + 33, 504 + 33, kReach390, 0},
      {"off the map", -1, 60, kReach390, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CardNear(*game, c.x, c.y, c.reach), c.id) << c.what;
}

TEST_F(TableLayout, ATouchNeverFindsACardAnotherIsNearerTo) {
  LayOutTable(*game);
  RemoveCard(*game, game->deck[9]);  // a hole in the table: its neighbours share its place
  auto distance = [&](std::int32_t id, std::int32_t x, std::int32_t y) {
    const Rect& r = game->cardRects[id];
    return SquaredDistance(Rect{r.left, r.top, r.right + 1, r.bottom + 1}, x, y);
  };
  for (std::int32_t y = 0; y < kCardMapHeight; y += 3) {
    for (std::int32_t x = 0; x < kCardMapWidth; x += 3) {
      const std::int32_t found = CardNear(*game, x, y, kReach320);
      std::int64_t nearest = std::int64_t{kReach320} * kReach320 + 1;
      for (std::int32_t id = 1; id <= kCardCount; ++id)
        if (!game->cardRects[id].IsZero()) nearest = std::min(nearest, distance(id, x, y));
      if (found == 0) {
        ASSERT_GT(nearest, std::int64_t{kReach320} * kReach320) << x << "," << y;
      } else {
        ASSERT_EQ(distance(found, x, y), nearest) << x << "," << y;
      }
    }
  }
}

TEST_F(TableLayout, EveryCardHasAFingerSizedAreaOnA390PixelPhone) {
  LayOutTable(*game);
  // 44 CSS pixels at 800 game pixels across 390 CSS pixels: 91 game pixels, which the
  // 95-pixel column pitch leaves room for around every card.
  constexpr std::int32_t kSide = 91;
  for (int slot = 0; slot < kCardCount; ++slot) {
    const Rect card = SlotRect(slot);
    const std::int32_t left = (card.left + card.right + 1) / 2 - kSide / 2;
    const std::int32_t top = (card.top + card.bottom + 1) / 2 - kSide / 2;
    for (std::int32_t y = top; y < top + kSide; ++y)
      for (std::int32_t x = left; x < left + kSide; ++x)
        ASSERT_EQ(CardNear(*game, x, y, kReach390), game->deck[slot])
            << "slot " << slot << " at " << x << "," << y;
  }
}

TEST_F(TableLayout, BacksAreCopiedFromThePartsImage) {
  ASSERT_TRUE(game->art1.Create(693, 300, 24));
  ASSERT_TRUE(game->backBuffer.Create(800, 600, 24));
  // Mark the back's corners in the parts image, and the pixel just outside it.
  auto paint = [](Surface& surface, int x, int y, std::uint8_t value) {
    std::uint8_t* pixel = surface.PixelAddress(x, y);
    pixel[0] = pixel[1] = pixel[2] = value;
  };
  paint(game->art1, 0, 170, 11);
  paint(game->art1, 76, 271, 22);
  paint(game->art1, 77, 170, 33);
  LayOutTable(*game);
  for (int slot : {0, 13, 27}) {
    const Rect rect = SlotRect(slot);
    EXPECT_EQ(game->backBuffer.PixelAddress(rect.left, rect.top)[1], 11) << slot;
    EXPECT_EQ(game->backBuffer.PixelAddress(rect.right - 1, rect.bottom - 1)[1], 22) << slot;
    EXPECT_EQ(game->backBuffer.PixelAddress(rect.right, rect.top)[1], 0) << slot;
  }
}

}  // namespace

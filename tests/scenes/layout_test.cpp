// The table layout: where each slot's card lies, which card a click finds, and taking a
// card off the table.
#include <gtest/gtest.h>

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

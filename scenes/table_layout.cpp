/*
 * Keeps the table's geometry in two forms: cardMap holds a card id for every pixel and answers
 * exact clicks, and cardRects holds a rectangle per id for drawing and nearest-card searches. Deal
 * must run before LayOutTable, which fills both from the deck; RemoveCard clears both, so a taken
 * card can no longer be found.
 */
#include "scenes/table_layout.h"

#include <algorithm>
#include <cstring>

#include "base/nearest_target.h"
#include "cards/deck.h"
#include "game/game.h"
#include "platform/platform.h"

namespace {

constexpr int kColumns = 7;
constexpr std::int32_t kRowTops[] = {24, 150, 276, 402};
constexpr std::int32_t kFirstLeft = 18;
constexpr std::int32_t kColumnPitch = 95;
constexpr std::int32_t kCardWidth = 77;
constexpr std::int32_t kCardHeight = 102;
// Where the card back lies in the parts image.
constexpr std::int32_t kBackX = 0;
constexpr std::int32_t kBackY = 170;

// Writes `id` into the map over the rectangle's clickable area: right and bottom included.
void FillClickableArea(Game& game, const Rect& rect, std::uint8_t id) {
  // Clipped to the map, because the rows are written straight into memory.
  const std::int32_t left = std::max(rect.left, 0);
  const std::int32_t right = std::min(rect.right, kCardMapWidth - 1);
  const std::int32_t top = std::max(rect.top, 0);
  const std::int32_t bottom = std::min(rect.bottom, kCardMapHeight - 1);
  // A negative width would turn into a huge size_t in memset; an empty height needs no check, as
  // the loop then does not run.
  if (left > right) return;
  for (std::int32_t y = top; y <= bottom; ++y) {
    std::memset(&game.cardMap[y][left], id, std::size_t(right - left + 1));
  }
}

}  // namespace

void Deal(Game& game) {
  // LayOutTable writes only where cards lie, so old ids elsewhere must be cleared here.
  std::memset(game.cardMap, 0, sizeof game.cardMap);
  const std::array<std::int32_t, kCardCount> order = DealOrder(platform::CalendarSeconds());
  std::copy(order.begin(), order.end(), game.deck);
}

// Slot 9 is row 1, column 2: left 18 + 95 * 2 = 208, top 150, right 285, bottom 252.
Rect SlotRect(int slot) {
  const std::int32_t left = kFirstLeft + kColumnPitch * (slot % kColumns);
  const std::int32_t top = kRowTops[slot / kColumns];
  return {left, top, left + kCardWidth, top + kCardHeight};
}

void LayOutTable(Game& game) {
  for (int slot = 0; slot < kCardCount; ++slot) {
    const std::int32_t id = game.deck[slot];
    // The id indexes cardRects and is stored as a byte, with 0 meaning no card, so only 1 to
    // kCardCount may pass.
    if (id < 1 || id > kCardCount) continue;
    const Rect rect = SlotRect(slot);
    game.cardRects[id] = rect;
    FillClickableArea(game, rect, static_cast<std::uint8_t>(id));
    game.backBuffer.Blit(game.art1, rect.left, rect.top, kCardWidth, kCardHeight, kBackX, kBackY);
  }
}

std::int32_t CardAt(const Game& game, std::int32_t x, std::int32_t y) {
  if (x < 0 || x >= kCardMapWidth || y < 0 || y >= kCardMapHeight) return 0;
  return game.cardMap[y][x];
}

std::int32_t CardNear(const Game& game, std::int32_t x, std::int32_t y, std::int32_t reach) {
  const std::int32_t exact = CardAt(game, x, y);
  // A direct hit wins over any neighbour, and without reach a miss stays a miss.
  if (exact != 0 || reach <= 0) return exact;
  if (x < 0 || x >= kCardMapWidth || y < 0 || y >= kCardMapHeight) return 0;
  NearestTarget nearest(x, y, reach);
  for (std::int32_t id = 1; id <= kCardCount; ++id) {
    const Rect& rect = game.cardRects[id];
    if (rect.IsZero()) continue;  // taken
    // The clickable area includes the right and bottom edges.
    nearest.Offer(id, Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1});
  }
  return nearest.Id();
}

void RemoveCard(Game& game, std::int32_t id) {
  if (id < 1 || id > kCardCount) return;
  Rect& rect = game.cardRects[id];
  // A card already taken has no area left in the map.
  if (!rect.IsZero()) FillClickableArea(game, rect, 0);
  // Emptied last, since the map fill needs the old rectangle; CardNear skips empty ones.
  rect = Rect{};
}

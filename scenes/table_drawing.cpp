/*
 * Draws single cards into the frame buffer at their rectangles and invalidates just those areas.
 * The frame buffer must exist and the card's rectangle must still be set, so a taken card is
 * darkened before RemoveCard zeroes it.
 */
#include "scenes/table_drawing.h"

#include "cards/card_atlas.h"
#include "cards/deck.h"
#include "game/game.h"

namespace {

// An additive tint: each channel moves by (component − 128).
constexpr Colour kTakenTint = MakeColour(128, 64, 64);

}  // namespace

void ShowCardFace(Game& game, std::int32_t id) {
  const SuitAndRank face = CardFace(id);
  const Rect from = game.cardAtlas.FaceRect(face.suit, face.rank);
  const Rect& to = game.cardRects[id];
  game.frameBuffer->Blit(game.cardAtlas.atlas, to.left, to.top, CardAtlas::kCellWidth,
                         CardAtlas::kCellHeight, from.left, from.top);
  platform::Invalidate(game.mainWindow, to);
}

void ShowCardBack(Game& game, const Rect& cardRect) {
  // Source and target positions are the same, since the back buffer holds the table in the same
  // coordinates.
  game.frameBuffer->Blit(game.backBuffer, cardRect.left, cardRect.top, CardAtlas::kCellWidth,
                         CardAtlas::kCellHeight, cardRect.left, cardRect.top);
  platform::Invalidate(game.mainWindow, cardRect);
}

void DarkenTakenCard(Game& game, std::int32_t id) {
  const Rect& rect = game.cardRects[id];
  game.frameBuffer->TintRect(rect, kTakenTint);
  platform::Invalidate(game.mainWindow, rect);
}

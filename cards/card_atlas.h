// CardAtlas: every card face of the game composed into one picture at the start of a game,
// from the small parts image (pips, corner signs) and text, so that turning a card over is
// a single copy of its cell. FaceRect tells where a face lies in the picture.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "gfx/surface.h"

class CardAtlas {
 public:
  static constexpr std::int32_t kColumns = 9;
  static constexpr std::int32_t kRows = 6;
  static constexpr std::int32_t kCellWidth = 77;
  static constexpr std::int32_t kCellHeight = 102;
  static constexpr std::int32_t kWidth = kColumns * kCellWidth;  // 693
  static constexpr std::int32_t kHeight = kRows * kCellHeight;   // 612
  static constexpr std::int32_t kJokerSuit = 4;

  // Composes the atlas anew and reloads the parts image; always true. The parts image is
  // not checked here: start-up makes sure the artwork exists.
  bool Build();

  // The face's cell in `atlas`: suits 0 to 3 with ranks 1 to 13, and suit 4 (jokers) with
  // rank 0 or 1. Any other pair gives the empty rectangle (0, 0, 0, 0).
  Rect FaceRect(std::int32_t suit, std::int32_t rank) const;

  Surface atlas;  // 9 × 6 cells of 77 × 102
  Surface parts;  // the parts image the faces are composed from
  std::int32_t cellWidth = kCellWidth;
  std::int32_t cellHeight = kCellHeight;

 private:
  void DrawPips(std::int32_t suit, std::int32_t rank, std::int32_t x0, std::int32_t y0);
  void DrawCornerSigns(std::int32_t suit, std::int32_t x0, std::int32_t y0);
  void DrawIndices(std::int32_t suit, std::int32_t rank, std::int32_t x0, std::int32_t y0,
                   std::int32_t indexHeight);
  void DrawJoker(std::int32_t x0, std::int32_t y0);
};

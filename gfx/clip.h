// The one clipping routine of the drawing operations. A copy, fill or per-pixel operation
// describes its block once (width × height) and where that block lies in each picture it
// touches (destination, source, mask, glyph bitmap); ClipBlock shrinks the block to the
// part that lies inside every picture, moving all origins together, so that no operation
// reads or writes a pixel outside a picture.
#pragma once

#include <cstdint>
#include <span>

// Where a block lies in one picture: its top-left corner (x, y) in that picture and the
// picture's size. ClipBlock moves x and y to the corner of the part that remains.
struct BlockPlacement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t pictureWidth = 0;
  std::int32_t pictureHeight = 0;
};

// The part of a block that lies inside all its pictures.
struct ClippedBlock {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// Clips a width × height block placed in every picture of places to the common part;
// each place's (x, y) moves by the same amount. A negative size, a picture of no size or
// a block lying wholly outside gives an empty result. Computed in 64 bits, so extreme
// coordinates cannot wrap.
ClippedBlock ClipBlock(std::int32_t width, std::int32_t height, std::span<BlockPlacement> places);

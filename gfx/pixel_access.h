// Small helpers shared by the Surface's drawing files: which Surfaces an operation may
// touch, and how a Surface enters the one clipping routine.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "gfx/clip.h"
#include "gfx/surface.h"

// True for a Surface the per-pixel operations work on: it holds pixels of 3 bytes each.
// Every Surface the game makes is such; others are left alone by those operations.
inline bool HasPixels24(const Surface& surface) {
  return surface.Bitmap() && surface.BytesPerPixel() == 3;
}

// A block placed at (x, y) of a Surface, for ClipBlock.
inline BlockPlacement PlaceIn(const Surface& surface, std::int32_t x, std::int32_t y) {
  return BlockPlacement{x, y, surface.Width(), surface.Height()};
}

// A colour's bytes in pixel order: blue, green, red.
struct PixelBytes {
  std::uint8_t blue, green, red;
};
inline PixelBytes BytesOf(Colour colour) {
  return PixelBytes{BlueOf(colour), GreenOf(colour), RedOf(colour)};
}

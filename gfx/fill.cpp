// Solid fills and frames.
#include <algorithm>
#include <cstring>

#include "gfx/pixel_access.h"
#include "gfx/surface.h"

// The box is normalised (either corner may come first) and clipped to the picture. The
// first row is filled pixel by pixel and copied to the others.
void Surface::FillBox(std::int32_t top, std::int32_t left, std::int32_t right, std::int32_t bottom,
                      Colour colour) {
  if (!HasPixels24(*this)) return;
  const std::int64_t x0 = std::min(left, right), x1 = std::max(left, right);
  const std::int64_t y0 = std::min(top, bottom), y1 = std::max(top, bottom);
  if (x1 - x0 > INT32_MAX || y1 - y0 > INT32_MAX) return;
  BlockPlacement place = PlaceIn(*this, std::int32_t(x0), std::int32_t(y0));
  const ClippedBlock block =
      ClipBlock(std::int32_t(x1 - x0), std::int32_t(y1 - y0), std::span(&place, 1));
  if (block.IsEmpty()) return;
  const PixelBytes bytes = BytesOf(colour);
  std::uint8_t* first = PixelAddress(place.x, place.y);
  for (std::int32_t j = 0; j < block.width; ++j) {
    first[3 * j] = bytes.blue;
    first[3 * j + 1] = bytes.green;
    first[3 * j + 2] = bytes.red;
  }
  for (std::int32_t i = 1; i < block.height; ++i) {
    std::memcpy(PixelAddress(place.x, place.y + i), first, std::size_t(block.width) * 3);
  }
}

void Surface::FrameRect(const Rect& rect, Colour colour, std::int32_t thickness) {
  FrameBox(rect.top, rect.left, rect.right, rect.bottom, colour, thickness);
}

// Four bands of the given thickness inside the box, each a FillBox: top, left, bottom,
// right. The bottom and right bands are passed with their corners swapped, which FillBox
// normalises.
void Surface::FrameBox(std::int32_t top, std::int32_t left, std::int32_t right, std::int32_t bottom,
                       Colour colour, std::int32_t thickness) {
  FillBox(top, left, right, top + thickness, colour);
  FillBox(top, left, left + thickness, bottom, colour);
  FillBox(bottom, left, right, bottom - thickness, colour);
  FillBox(top, right, right - thickness, bottom, colour);
}

// Signed tints: each byte moves by (tint component - 128), clamped to 0 ... 255.
#include <algorithm>
#include <array>
#include <cstdint>

#include "gfx/pixel_access.h"
#include "gfx/surface.h"

namespace {

// What each value of a byte becomes under one tint component.
std::array<std::uint8_t, 256> TintTable(std::uint8_t component) {
  std::array<std::uint8_t, 256> table{};
  for (int value = 0; value < 256; ++value) {
    table[value] = std::uint8_t(std::clamp(value + component - 128, 0, 255));
  }
  return table;
}

}  // namespace

void Surface::TintRect(const Rect& rect, Colour tint) {
  // Sizes beyond 32 bits cannot lie inside any picture; they are cut to the largest.
  const auto size = [](std::int64_t from, std::int64_t to) {
    return std::int32_t(std::clamp<std::int64_t>(to - from, INT32_MIN, INT32_MAX));
  };
  TintArea(rect.left, rect.top, size(rect.left, rect.right), size(rect.top, rect.bottom), tint);
}

// Clipped to the picture; an empty or inverted area changes nothing.
void Surface::TintArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       Colour tint) {
  if (!HasPixels24(*this)) return;
  BlockPlacement place = PlaceIn(*this, x, y);
  const ClippedBlock block = ClipBlock(width, height, std::span(&place, 1));
  if (block.IsEmpty()) return;
  const PixelBytes bytes = BytesOf(tint);
  const std::array<std::uint8_t, 256> tables[3] = {TintTable(bytes.blue), TintTable(bytes.green),
                                                   TintTable(bytes.red)};
  for (std::int32_t i = 0; i < block.height; ++i) {
    std::uint8_t* pixel = PixelAddress(place.x, place.y + i);
    for (std::int32_t j = 0; j < block.width; ++j, pixel += 3) {
      pixel[0] = tables[0][pixel[0]];
      pixel[1] = tables[1][pixel[1]];
      pixel[2] = tables[2][pixel[2]];
    }
  }
}

// Plain value types shared by every drawing operation: colours, rectangles, sizes.
#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR: red in the low byte. In a pixel, byte 0 is blue, byte 1 green,
// byte 2 red, so the component for byte i is (colour >> (16 - 8 * i)) & 0xFF.
using Colour = std::uint32_t;

constexpr std::uint8_t BlueOf(Colour colour) { return (colour >> 16) & 0xFF; }
constexpr std::uint8_t GreenOf(Colour colour) { return (colour >> 8) & 0xFF; }
constexpr std::uint8_t RedOf(Colour colour) { return colour & 0xFF; }
constexpr Colour MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Colour(red) | (Colour(green) << 8) | (Colour(blue) << 16);
}

// Left, top, right, bottom in pixels; right and bottom are exclusive unless a caller
// says otherwise.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  constexpr std::int32_t Width() const { return right - left; }
  constexpr std::int32_t Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The square of the distance from pixel (x, y) to the nearest pixel of the rectangle
// (right and bottom exclusive); 0 inside it. Far-off points saturate rather than overflow.
constexpr std::int64_t SquaredDistance(const Rect& rect, std::int32_t x, std::int32_t y) {
  const std::int64_t dx = x < rect.left     ? std::int64_t{rect.left} - x
                          : x >= rect.right ? std::int64_t{x} - (rect.right - 1)
                                            : 0;
  const std::int64_t dy = y < rect.top       ? std::int64_t{rect.top} - y
                          : y >= rect.bottom ? std::int64_t{y} - (rect.bottom - 1)
                                             : 0;
  return dx * dx + dy * dy;
}

// Width and height of measured text.
struct TextSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend constexpr bool operator==(const TextSize&, const TextSize&) = default;
};

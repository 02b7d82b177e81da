// Small helpers of the gfx tests: reading and writing pixels of a Surface by coordinates.
#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "gfx/surface.h"
#include "support/picture_fixture.h"

namespace test_pixels {

// The pixel at (x, y) as a colour 0x00BBGGRR.
inline Colour At(const Surface& surface, std::int32_t x, std::int32_t y) {
  return PixelAt(surface, x, y);
}

inline void Set(Surface& surface, std::int32_t x, std::int32_t y, Colour colour) {
  std::uint8_t* p = surface.PixelAddress(x, y);
  p[0] = BlueOf(colour);
  p[1] = GreenOf(colour);
  p[2] = RedOf(colour);
}

// Every pixel a different colour, so that misplaced copies show.
inline Colour PatternColour(std::int32_t x, std::int32_t y, std::uint8_t seed = 0) {
  return MakeColour(std::uint8_t(x * 7 + y * 3 + seed), std::uint8_t(x * 5 + y * 11 + 40 + seed),
                    std::uint8_t(x * 13 + y * 17 + 90 + seed));
}

inline void FillPattern(Surface& surface, std::uint8_t seed = 0) {
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    for (std::int32_t x = 0; x < surface.Width(); ++x)
      Set(surface, x, y, PatternColour(x, y, seed));
  }
}

inline void FillWith(Surface& surface, Colour colour) {
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    for (std::int32_t x = 0; x < surface.Width(); ++x) Set(surface, x, y, colour);
  }
}

// The whole pixel memory, padding included, to compare pictures byte for byte.
inline std::string Snapshot(const Surface& surface) {
  if (!surface.Bitmap()) return {};
  return std::string(reinterpret_cast<const char*>(surface.Pixels()),
                     std::size_t(surface.Stride()) * surface.Height());
}

}  // namespace test_pixels

// The benchmarks' pictures: every byte differs from its neighbours, so no blend or copy
// meets runs of equal bytes it could take a shortcut through; the same seed gives the same
// picture on every build.
#pragma once

#include <cstdint>

#include "gfx/surface.h"

inline void FillNoise(Surface& surface, std::uint32_t seed) {
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    std::uint8_t* row = surface.PixelAddress(0, y);
    for (std::int32_t i = 0; i < surface.Width() * 3; ++i) {
      seed = seed * 1664525u + 1013904223u;
      row[i] = std::uint8_t(seed >> 24);
    }
  }
}

// Shared by the tests that look at pictures: a bare main window on the headless backend
// (so that invalidations are recorded), pictures filled with a position-dependent pattern,
// pixel reading and picture comparison, and a scoped setting of the processor's MMX flag.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "game/game.h"
#include "gfx/surface.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/quiet_sink.h"

// A main window that receives nothing: the effects only draw and invalidate.
class HeadlessMainWindow : private QuietSink {
 public:
  HeadlessMainWindow(std::int32_t width, std::int32_t height) {
    static constexpr platform::WindowDescription kDescription{"test", nullptr, 0};
    handle = platform::CreateMainWindow(*this, kDescription);
    platform::SetClientSizeKeepingCentre(handle, width, height);
  }
  platform::WindowHandle Handle() const { return handle; }

 private:
  platform::WindowHandle handle = nullptr;
};

// Sets hasMmx for the lifetime of the object.
class ScopedMmx {
 public:
  explicit ScopedMmx(bool value) : saved(hasMmx) { hasMmx = value; }
  ~ScopedMmx() { hasMmx = saved; }

 private:
  bool saved;
};

// Every byte differs from its neighbours and between seeds, so a pixel copied from the
// wrong place or left out shows.
inline void FillPattern(Surface& surface, std::uint32_t seed) {
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    std::uint8_t* row = surface.PixelAddress(0, y);
    for (std::int32_t i = 0; i < surface.Width() * 3; ++i) {
      state = state * 1664525u + 1013904223u;
      row[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
}

inline void FillSolid(Surface& surface, Colour colour) {
  surface.FillBox(0, 0, surface.Width(), surface.Height(), colour);
}

inline Colour PixelAt(const Surface& surface, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = surface.PixelAddress(x, y);
  return MakeColour(p[2], p[1], p[0]);
}

inline std::string Hex(Colour colour) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
  return text;
}

// Equal pictures, or the first differing pixel.
inline ::testing::AssertionResult SamePicture(const Surface& actual, const Surface& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  for (std::int32_t y = 0; y < actual.Height(); ++y) {
    for (std::int32_t x = 0; x < actual.Width(); ++x) {
      if (PixelAt(actual, x, y) != PixelAt(expected, x, y)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << Hex(PixelAt(actual, x, y))
               << ", expected " << Hex(PixelAt(expected, x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult AllBlack(const Surface& actual) {
  for (std::int32_t y = 0; y < actual.Height(); ++y) {
    for (std::int32_t x = 0; x < actual.Width(); ++x) {
      if (PixelAt(actual, x, y) != 0) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << Hex(PixelAt(actual, x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

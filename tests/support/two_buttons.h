// Two image buttons side by side, each look a solid colour, for the tests of the button
// set and of the input handlers: what shows at a button's centre tells its look at once.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "support/picture_fixture.h"
#include "widgets/button_set.h"

namespace two_buttons {

constexpr Colour kBackdrop = 0x203040;
constexpr Colour kNormal = 0x0000C0;
constexpr Colour kHover = 0x00C000;
constexpr Colour kPressed = 0xC00000;
constexpr Colour kReleased = 0xC0C000;

constexpr ButtonId kA = 'a';
constexpr ButtonId kB = 'b';
constexpr Rect kAreaA{100, 100, 140, 120};
constexpr Rect kAreaB{140, 100, 180, 120};  // touches A: the pointer can pass straight over
constexpr std::int32_t kOnAx = 120, kOnAy = 110;
constexpr std::int32_t kOnBx = 160, kOnBy = 110;

// The four looks (normal, hover, pressed, released) as solid 40×20 pictures.
class Looks {
 public:
  Looks() {
    const Colour colours[4] = {kNormal, kHover, kPressed, kReleased};
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(art[i].Create(40, 20, 24));
      FillSolid(art[i], colours[i]);
    }
  }
  ImageLook Look(int which) const { return ImageLook{&art[which], 0, 0, nullptr, 0, 0}; }
  const Surface& Art(int which) const { return art[which]; }

 private:
  Surface art[4];
};

// The colour at the centre of a button's area.
inline Colour ShownAt(const Surface& picture, const Rect& area) {
  return PixelAt(picture, (area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

}  // namespace two_buttons

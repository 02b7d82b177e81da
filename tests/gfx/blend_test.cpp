// The whole-picture blends: the documented results, the reference arithmetic, and every
// vector version against the reference over every (from, to, level) combination.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/blend_rows.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::At;

// Every (from, to) byte pair once, plus a few more so that no row length is a multiple
// of a vector: from[i] = i / 256, to[i] = i % 256.
constexpr std::size_t kPairBytes = 65536 + 13;
// Tests the fade, blended and packed arithmetic in layers that rest on each other. The packed byte
// formula is checked against plain integer division and the blended one against its bounds; the
// vector kernels are then compared with the scalar ones over AllPairs, and finally the Surface
// copies are compared with the scalar kernels or with fixed results. AllPairs walks through the
// byte pairs by index, so index 0x1234 holds from 0x12 and to 0x34, and the 13 extra bytes begin
// again at from 0.
struct AllPairs {
  std::vector<std::uint8_t> from, to;
  AllPairs() : from(kPairBytes), to(kPairBytes) {
    for (std::size_t i = 0; i < kPairBytes; ++i) {
      from[i] = std::uint8_t((i >> 8) & 0xFF);
      to[i] = std::uint8_t(i & 0xFF);
    }
  }
};

TEST(BlendReference, PackedBlendIsTheFlooredQuarterOfTheDifference) {
  // The packed arithmetic (16-bit lanes, logical shift, byte add) equals
  // f + ⌊(t − f) × level / 256⌋ for every level 0 ... 256, negative differences included.
  for (int level = 0; level <= 256; ++level) {
    for (int f = 0; f < 256; ++f) {
      for (int t = 0; t < 256; ++t) {
        const int product = (t - f) * level;
        // Integer division in C++ truncates toward zero, so a negative product needs its own
        // branch to round down. From 10 to 9 at level 128 the product is -128: -((128 + 255) /
        // 256) = -1 and the result is 9, where truncation would leave 10.
        const int floored = product >= 0 ? product / 256 : -((-product + 255) / 256);
        ASSERT_EQ(blend_rows::PackedByte(std::uint8_t(f), std::uint8_t(t), level), f + floored)
            << f << " " << t << " " << level;
      }
    }
  }
}

TEST(BlendReference, BlendedStaysBetweenFromAndTo) {
  for (int level = 0; level <= 255; ++level) {
    // The strides of 3 and 5 shorten the loop but both divide 255, so the extremes 0 and 255 are
    // still visited.
    for (int f = 0; f < 256; f += 3) {
      for (int t = 0; t < 256; t += 5) {
        const int out = blend_rows::BlendedByte(std::uint8_t(f), std::uint8_t(t), level);
        ASSERT_GE(out, std::min(f, t));
        ASSERT_LE(out, std::max(f, t));
      }
    }
  }
}

TEST(BlendKernels, VectorVersionsEqualTheReferenceForEveryInput) {
  const AllPairs pairs;
  const blend_rows::Kernels& reference = blend_rows::ScalarKernels();
  // The 65549 bytes leave 13 over after whole vectors of 16 or 32 bytes, so the handling of the
  // tail is compared as well.
  std::vector<std::uint8_t> expected(kPairBytes), actual(kPairBytes);
  for (const blend_rows::Kernels* kernels : blend_rows::VectorKernels()) {
    SCOPED_TRACE(kernels->name);
    for (int level = 0; level <= 255; ++level) {
      reference.fade(expected.data(), pairs.from.data(), kPairBytes, level);
      kernels->fade(actual.data(), pairs.from.data(), kPairBytes, level);
      ASSERT_EQ(expected, actual) << "fade, level " << level;
      reference.blended(expected.data(), pairs.from.data(), pairs.to.data(), kPairBytes, level);
      kernels->blended(actual.data(), pairs.from.data(), pairs.to.data(), kPairBytes, level);
      ASSERT_EQ(expected, actual) << "blended, level " << level;
    }
    // The packed blend over its meaningful levels and some it merely tolerates.
    std::vector<int> levels;
    for (int level = 0; level <= 256; ++level) levels.push_back(level);
    // Outside 0 to 256 the result has no meaning as a blend; the versions only have to agree.
    // 32768 sets the top bit of a 16-bit lane, and -1 has the same low 16 bits as 65535.
    levels.insert(levels.end(), {257, 511, 1000, 32768, 65535, -1, -256});
    for (int level : levels) {
      // The assertions before this one left both buffers equal, so a byte that neither version
      // writes still matches.
      reference.packed(expected.data(), pairs.from.data(), pairs.to.data(), kPairBytes, level);
      kernels->packed(actual.data(), pairs.from.data(), pairs.to.data(), kPairBytes, level);
      ASSERT_EQ(expected, actual) << "packed, level " << level;
    }
  }
}

TEST(BlendKernels, WorkInPlace) {
  const AllPairs pairs;
  for (const blend_rows::Kernels* kernels : blend_rows::VectorKernels()) {
    std::vector<std::uint8_t> expected(kPairBytes), inPlace = pairs.from;
    blend_rows::ScalarKernels().blended(expected.data(), pairs.from.data(), pairs.to.data(),
                                        kPairBytes, 77);
    // Destination and from are the same memory, so a kernel must read each group before it
    // overwrites it. Blending a picture into itself depends on this.
    kernels->blended(inPlace.data(), inPlace.data(), pairs.to.data(), kPairBytes, 77);
    EXPECT_EQ(inPlace, expected) << kernels->name;
  }
}

// One-pixel pictures of a grey byte each, blended by a Surface operation.
std::uint8_t Blend(void (Surface::*operation)(const Surface&, const Surface&, std::int32_t),
                   std::uint8_t f, std::uint8_t t, int level) {
  Surface from, to, out;
  from.Create(8, 1, 24);  // 8 pixels: 24 bytes, three whole groups
  to.Create(8, 1, 24);
  out.Create(8, 1, 24);
  test_pixels::FillWith(from, MakeColour(f, f, f));
  test_pixels::FillWith(to, MakeColour(t, t, t));
  (out.*operation)(from, to, level);
  // The last pixel occupies bytes 21 to 23, the end of the third group, so it shows that the whole
  // row was blended. One channel is enough because the pictures are grey.
  return RedOf(At(out, 7, 0));
}

// Fades a picture of 3 × 2 pixels and reads its last pixel. Rows of 9 bytes are no multiple of
// eight, so this also covers the end of a row and the step to the next one.
std::uint8_t Fade(std::uint8_t value, int level) {
  Surface source, out;
  source.Create(3, 2, 24);
  out.Create(3, 2, 24);
  test_pixels::FillWith(source, MakeColour(value, value, value));
  out.CopyFaded(source, level);
  return BlueOf(At(out, 2, 1));
}

TEST(Blends, DocumentedResults) {
  EXPECT_EQ(Fade(200, 0), 0);
  EXPECT_EQ(Fade(200, 255), 200);
  EXPECT_EQ(Fade(255, 128), 128);
  EXPECT_EQ(Fade(100, 64), 25);  // 6400 / 255 = 25.09
  struct Case {
    std::uint8_t f, t;
    int level;
    std::uint8_t blended, packed;
  };
  // The two blends divide differently. From 0 to 255 at level 128, blended gives 255 × 128 / 255 =
  // 128, while packed gives 32640 / 256 = 127.5, floored to 127. At level 255 blended reaches the
  // target 200 but packed stops at 199.
  const Case cases[] = {
      {0, 255, 128, 128, 127},  {255, 0, 128, 127, 127}, {30, 200, 0, 30, 30},
      {30, 200, 255, 200, 199}, {200, 30, 255, 30, 30},  {10, 11, 254, 10, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Blend(&Surface::CopyBlended, c.f, c.t, c.level), c.blended)
        << int(c.f) << "→" << int(c.t) << " at " << c.level;
    EXPECT_EQ(Blend(&Surface::CopyBlendedMmx, c.f, c.t, c.level), c.packed)
        << int(c.f) << "→" << int(c.t) << " at " << c.level;
  }
  // Level 256 makes the packed quotient exactly t - f, so the target is reached whether the byte
  // rises or falls.
  for (int f : {0, 1, 128, 254, 255}) {
    for (int t : {0, 1, 128, 254, 255}) {
      EXPECT_EQ(Blend(&Surface::CopyBlendedMmx, std::uint8_t(f), std::uint8_t(t), 256), t);
    }
  }
}

TEST(Blends, PictureOfAllPairsMatchesTheReferenceRowByRow) {
  // 256 pixels a row: 768 bytes, 86 rows hold every pair at least once.
  Surface from, to, out;
  // 86 rows of 768 bytes make 66048, enough for the 65536 pairs; 85 rows would hold only 65280.
  ASSERT_TRUE(from.Create(256, 86, 24));
  ASSERT_TRUE(to.Create(256, 86, 24));
  ASSERT_TRUE(out.Create(256, 86, 24));
  for (std::int32_t y = 0; y < 86; ++y) {
    for (std::int32_t i = 0; i < 768; ++i) {
      // Numbers the bytes through the whole picture, so that the high byte of n gives from and the
      // low byte gives to, as in AllPairs.
      const std::size_t n = std::size_t(y) * 768 + i;
      from.PixelAddress(0, y)[i] = std::uint8_t(n >> 8);
      to.PixelAddress(0, y)[i] = std::uint8_t(n);
    }
  }
  const blend_rows::Kernels& reference = blend_rows::ScalarKernels();
  std::vector<std::uint8_t> expected(768);
  for (int level : {0, 1, 31, 127, 128, 200, 255, 256}) {
    out.CopyBlendedMmx(from, to, level);
    for (std::int32_t y = 0; y < 86; ++y) {
      reference.packed(expected.data(), from.PixelAddress(0, y), to.PixelAddress(0, y), 768, level);
      ASSERT_EQ(std::memcmp(out.PixelAddress(0, y), expected.data(), 768), 0) << level;
    }
    // Level 256 belongs to the packed blend only; the other two divide by 255 and are already
    // complete at level 255.
    if (level > 255) continue;
    out.CopyBlended(from, to, level);
    for (std::int32_t y = 0; y < 86; ++y) {
      reference.blended(expected.data(), from.PixelAddress(0, y), to.PixelAddress(0, y), 768,
                        level);
      ASSERT_EQ(std::memcmp(out.PixelAddress(0, y), expected.data(), 768), 0) << level;
    }
    out.CopyFaded(to, level);
    for (std::int32_t y = 0; y < 86; ++y) {
      reference.fade(expected.data(), to.PixelAddress(0, y), 768, level);
      ASSERT_EQ(std::memcmp(out.PixelAddress(0, y), expected.data(), 768), 0) << level;
    }
  }
}

TEST(Blends, PackedBlendWritesOnlyWholeEightByteGroups) {
  // 7 pixels: 21 bytes a row, two whole groups; the last 5 bytes keep their value.
  Surface from, to, out;
  ASSERT_TRUE(from.Create(7, 2, 24));
  ASSERT_TRUE(to.Create(7, 2, 24));
  ASSERT_TRUE(out.Create(7, 2, 24));
  test_pixels::FillWith(to, 0xFFFFFF);
  test_pixels::FillWith(out, 0x555555);
  // Level 256 gives the target whatever from contains, so each written byte becomes 0xFF and
  // stands out against the 0x55 filling.
  out.CopyBlendedMmx(from, to, 256);
  for (std::int32_t y = 0; y < 2; ++y) {
    // The limit at byte 16 falls inside pixel 5: its first byte is written and its other two are
    // not.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(out.PixelAddress(0, y)[i], i < 16 ? 0xFF : 0x55) << i;
  }
  // A row shorter than one group changes nothing.
  Surface narrowFrom, narrowTo, narrow;
  ASSERT_TRUE(narrowFrom.Create(2, 1, 24));
  ASSERT_TRUE(narrowTo.Create(2, 1, 24));
  ASSERT_TRUE(narrow.Create(2, 1, 24));
  test_pixels::FillWith(narrowTo, 0xFFFFFF);
  narrow.CopyBlendedMmx(narrowFrom, narrowTo, 256);
  // Two pixels make 6 bytes, less than a group, so the picture keeps the black it was created
  // with.
  EXPECT_EQ(At(narrow, 1, 0), 0u);
}

TEST(Blends, BlendingIntoTheFromPictureItself) {
  // Each step closes level/255 of the remaining difference; level 255 reaches the target.
  Surface picture, target;
  ASSERT_TRUE(picture.Create(16, 4, 24));
  ASSERT_TRUE(target.Create(16, 4, 24));
  test_pixels::FillPattern(target, 7);
  // Each step starts from the rounded result of the one before: a byte going from 0 to 255 becomes
  // 31, then 31 + 224 × 63 / 255 = 86. The last level must be 255, which adds the whole remaining
  // difference and so removes the rounding gathered on the way.
  for (int level : {31, 63, 95, 127, 159, 191, 223, 255})
    picture.CopyBlended(picture, target, level);
  EXPECT_EQ(test_pixels::Snapshot(picture), test_pixels::Snapshot(target));
}

TEST(Blends, PicturesOfOtherSizesOnlyBlendTheCommonPart) {
  Surface small, large, out;
  ASSERT_TRUE(small.Create(4, 3, 24));
  ASSERT_TRUE(large.Create(10, 10, 24));
  ASSERT_TRUE(out.Create(8, 8, 24));
  test_pixels::FillWith(small, 0xFFFFFF);
  test_pixels::FillWith(large, 0xFFFFFF);
  // The common part is 4 × 3 pixels, limited by small, whether that picture is the from, the to or
  // the only source. The checks below read its last pixel and the first ones beyond it to the
  // right and below.
  out.CopyBlended(large, small, 255);
  out.CopyFaded(small, 255);
  out.CopyBlendedMmx(small, large, 256);
  EXPECT_EQ(At(out, 3, 2), 0xFFFFFFu);
  EXPECT_EQ(At(out, 4, 2), 0u);
  EXPECT_EQ(At(out, 3, 3), 0u);
  // The same width but another height: row y still pairs with row y, counted from the top.
  Surface tall;
  ASSERT_TRUE(tall.Create(8, 10, 24));
  test_pixels::FillPattern(tall, 5);
  // Here the source is taller than the output, so its rows 8 and 9 are left out and row 0 must
  // still land on row 0.
  out.CopyFaded(tall, 255);
  for (std::int32_t y = 0; y < 8; ++y)
    EXPECT_EQ(At(out, 6, y), test_pixels::PatternColour(6, y, 5));
  // A picture that was never created is accepted as source and as destination; blending into it
  // does not give it a bitmap.
  Surface empty;
  out.CopyFaded(empty, 255);
  empty.CopyBlended(small, small, 100);
  EXPECT_FALSE(empty.Bitmap());
}

}  // namespace

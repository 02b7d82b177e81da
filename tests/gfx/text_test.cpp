// Text on a Surface: fonts, measuring, plain, outlined and antialiased text, the glyph
// formats' level arithmetic and the half-turn. Drawn with the Japanese gothic the game
// asks for (or the lookup's fallback face).
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "base/shift_jis.h"
#include "gfx/font.h"
#include "gfx/glyph_drawing.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"

namespace {

using test_pixels::At;

const std::string& GothicFace() {
  static const std::string face = ShiftJis("ＭＳ ゴシック");
  return face;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.Create(200, 80, 24));
    test_pixels::FillWith(surface, 0xFFFFFF);
    ASSERT_TRUE(surface.MakeFont(GothicFace(), 24));
  }
  // A second Surface like the first, for drawing the same thing another way.
  void MakeTwin(Surface& twin) {
    ASSERT_TRUE(twin.Create(surface.Width(), surface.Height(), 24));
    test_pixels::FillWith(twin, 0xFFFFFF);
    ASSERT_TRUE(twin.MakeFont(GothicFace(), 24));
  }
  static std::size_t ChangedPixels(const Surface& picture, Colour background = 0xFFFFFF) {
    std::size_t changed = 0;
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
      for (std::int32_t x = 0; x < picture.Width(); ++x) changed += At(picture, x, y) != background;
    }
    return changed;
  }
  std::int32_t AdvanceOf(std::uint16_t code) { return *surface.CurrentFont()->Advance(code); }

  Surface surface;
};

TEST(ShiftJisCharacters, DecodeOneOrTwoBytesAndEndAtNulOrALoneLeadByte) {
  const std::string game = ShiftJis("ゲーム");
  std::vector<std::uint16_t> codes;
  std::string_view rest = game;
  while (auto character = NextShiftJisChar(rest)) {
    codes.push_back(character->code);
    rest.remove_prefix(character->length);
  }
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0x8351, 0x815B, 0x8380}));
  EXPECT_EQ(NextShiftJisChar(ShiftJis("あ"))->code, 0x82A0);
  EXPECT_EQ(NextShiftJisChar("\x0A")->code, 0x0A);  // a control byte is a character
  EXPECT_FALSE(NextShiftJisChar(std::string_view("\0A", 2)));
  EXPECT_FALSE(NextShiftJisChar("\x83"));
  EXPECT_FALSE(NextShiftJisChar(std::string_view("\x83\0", 2)));
}

// A first byte takes the byte after it only when that byte can be a second byte
// (0x40-0x7E, 0x80-0xFC); otherwise it stands alone and the next byte is a character.
TEST(ShiftJisCharacters, AFirstByteBeforeAByteThatCannotFollowItStandsAlone) {
  const struct {
    std::string text;
    std::uint16_t code;
    std::uint8_t length;
  } cases[] = {
      {"\x81,", 0x81, 1},      {"\x9f:", 0x9F, 1},      {"\xe0\x7f", 0xE0, 1},
      {"\xfc\xfd", 0xFC, 1},   {"\x81\x3f", 0x81, 1},   {"\x81\x40", 0x8140, 2},
      {"\x83\x7e", 0x837E, 2}, {"\x83\x80", 0x8380, 2}, {"\xfc\xfc", 0xFCFC, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ShiftJisChar> character = NextShiftJisChar(c.text);
    ASSERT_TRUE(character);
    EXPECT_EQ(character->code, c.code);
    EXPECT_EQ(character->length, c.length);
  }
}

// Conversion for the desktop decodes as the game does: a first byte that cannot take the
// byte after it becomes U+FFFD on its own, and that byte is kept.
TEST(ShiftJisToUtf8, ABrokenCharacterKeepsTheByteAfterIt) {
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    std::string shiftJis;
    std::string utf8;
  } cases[] = {
      {ShiftJis("ゲーム,ＡＢ"), "ゲーム,ＡＢ"},
      {"\x81,a", replacement + ",a"},
      {"a\x83", "a" + replacement},
      {"\xe0\x7f", replacement + "\x7f"},
      {std::string("\x83\0b", 3), replacement + std::string("\0b", 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ShiftJisToUtf8(c.shiftJis), c.utf8);
  }
}

// Code page 932 as Windows has it, on every system's converter: the NEC rows and both
// copies of the IBM rows read, and of two codes for one character the one Windows writes.
TEST(ShiftJisToUtf8, CodePage932ReadsEveryRowAndWritesWindowsChoice) {
  const struct {
    std::string shiftJis;
    std::string utf8;
  } read[] = {
      {"\x81\x40", "\u3000"}, {"\x81\x60", "\uFF5E"}, {"\x87\x40", "\u2460"},
      {"\x87\x90", "\u2252"}, {"\xED\x40", "\u7E8A"}, {"\xEE\xEF", "\u2170"},
      {"\xFA\x40", "\u2170"}, {"\xFA\x5C", "\u7E8A"}, {"\xFC\x4B", "\u9ED1"},
  };
  for (const auto& c : read) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ShiftJisToUtf8(c.shiftJis), c.utf8);
  }
  const struct {
    std::string utf8;
    std::string shiftJis;
  } written[] = {
      {"\u2252", "\x81\xE0"}, {"\u7E8A", "\xFA\x5C"}, {"\u2170", "\xFA\x40"},
      {"\u2460", "\x87\x40"}, {"\uFF5E", "\x81\x60"}, {"\uFFE2", "\x81\xCA"},
  };
  for (const auto& c : written) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(TryUtf8ToShiftJis(c.utf8), c.shiftJis);
  }
}

TEST(MakeFont, ReusesTheFontOfTheSameFaceAndHeight) {
  Surface surface;
  for (int tick = 0; tick < 50; ++tick) ASSERT_TRUE(surface.MakeFont(GothicFace(), 20));
  EXPECT_EQ(surface.MadeFontCount(), 1u);
  Font* twenty = surface.CurrentFont();
  ASSERT_TRUE(surface.MakeFont(GothicFace(), 14));
  EXPECT_EQ(surface.MadeFontCount(), 2u);
  ASSERT_TRUE(surface.MakeFont(GothicFace(), 20));
  EXPECT_EQ(surface.CurrentFont(), twenty);
  EXPECT_EQ(surface.MadeFontCount(), 2u);
  // A font that cannot be made leaves the current one.
  EXPECT_FALSE(surface.MakeFont(GothicFace(), 0));
  EXPECT_EQ(surface.CurrentFont(), twenty);
}

TEST_F(TextTest, MeasuresAdvancesAndTheCellHeight) {
  const Font& font = *surface.CurrentFont();
  const std::int32_t cell = font.Ascent() + font.Descent();
  EXPECT_GE(cell, 24);
  // The gothic is monospaced: full-width characters one em, half-width ones half.
  EXPECT_EQ(surface.MeasureText(ShiftJis("ゲーム")), (TextSize{72, cell}));
  EXPECT_EQ(surface.MeasureText(ShiftJis("ゲームA1")), (TextSize{96, cell}));
  EXPECT_EQ(surface.MeasureText(""), (TextSize{0, cell}));
  const std::string text = ShiftJis("ゲーム");
  EXPECT_EQ(surface.MeasureTextPrefix(text, 4), (TextSize{48, cell}));
  EXPECT_EQ(surface.MeasureTextPrefix(text, 3), (TextSize{24, cell}));  // cut inside "ー"
  EXPECT_EQ(surface.MeasureText(std::string_view("AB\0CD", 5)), (TextSize{24, cell}));
  Surface withoutFont;
  EXPECT_EQ(withoutFont.MeasureText(text), (TextSize{0, 0}));
}

// The gothic's ascent and descent together fill its em, so a font of h pixels is h
// pixels tall, and its baseline lies at its ascent rounded once from the design units.
// Rounding ascent and descent apart made every size one pixel taller (12 gave 13) and put
// the baseline a pixel low at most sizes.
TEST(FontMetrics, TextHeightIsTheCharacterHeightAndTheBaselineTheRoundedAscent) {
  for (std::int32_t height : {12, 14, 16, 20, 22, 24, 26, 30}) {
    SCOPED_TRACE(height);
    Surface surface;
    ASSERT_TRUE(surface.Create(8, 8, 24));
    ASSERT_TRUE(surface.MakeFont(GothicFace(), height));
    const Font& font = *surface.CurrentFont();
    const auto* face = static_cast<const FT_FaceRec*>(font.Face());
    ASSERT_EQ(face->ascender - face->descender, face->units_per_EM)
        << "the installed gothic's ascent and descent no longer fill its em";
    EXPECT_EQ(surface.MeasureText(ShiftJis("ゲーム")).cy, height);
    EXPECT_EQ(font.Ascent() + font.Descent(), height);
    EXPECT_EQ(font.Ascent(), std::lround(double(face->ascender) * height / face->units_per_EM));
  }
}

TEST_F(TextTest, FullyCoveredPixelsTakeExactlyTheTextColour) {
  constexpr Colour kColour = 0x3C7A19;
  const std::string block = ShiftJis("■");
  for (int format : {kGlyphGray2, kGlyphGray4, kGlyphGray8}) {
    test_pixels::FillWith(surface, 0xFFFFFF);
    surface.PutSmoothText(10, 10, block, kColour, format);
    const std::int32_t centreY = 10 + surface.CurrentFont()->Ascent() - 8;
    EXPECT_EQ(At(surface, 22, centreY), kColour) << "format " << format;
  }
}

TEST(GlyphLevels, Format5MixesByTheLevelOf16) {
  // One glyph row of the levels 16, 8, 1 and 0, mixed by hand-checked arithmetic.
  GlyphBitmap glyph;
  glyph.width = 4;
  glyph.height = 1;
  glyph.originY = 0;
  glyph.levels = 16;
  glyph.coverage = {16, 8, 1, 0};
  struct Case {
    Colour background, colour;
    Colour expected[4];
  };
  const Case cases[] = {
      // u = (16 − v) × 16: 0, 128, 240; level 8 over white with black gives 255 × 128 / 255.
      {0xFFFFFF, 0x000000, {0x000000, 0x808080, 0xF0F0F0, 0xFFFFFF}},
      // Level 1 keeps 240/255 of 200 and adds 15/255 of 100: (48000 + 1500) / 255 = 194.
      {MakeColour(200, 200, 200),
       MakeColour(100, 100, 100),
       {MakeColour(100, 100, 100), MakeColour(150, 150, 150), MakeColour(194, 194, 194),
        MakeColour(200, 200, 200)}},
  };
  for (const Case& c : cases) {
    Surface surface;
    ASSERT_TRUE(surface.Create(4, 1, 24));
    test_pixels::FillWith(surface, c.background);
    DrawGlyph(surface, glyph, 0, 0, c.colour);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(At(surface, k, 0), c.expected[k]) << "pixel " << k;
  }
}

TEST(GlyphLevels, RenderedGlyphsUseTheFormatsLevelCounts) {
  std::unique_ptr<Font> font = Font::Create(GothicFace(), 32);
  ASSERT_NE(font, nullptr);
  for (int levels : {4, 16, 64}) {
    const GlyphBitmap* glyph = font->Glyph(0x8351, levels, GlyphTransform::Identity());  // ゲ
    ASSERT_NE(glyph, nullptr);
    std::set<int> seen(glyph->coverage.begin(), glyph->coverage.end());
    EXPECT_EQ(*seen.rbegin(), levels) << "full coverage is level L";
    EXPECT_GT(seen.size(), 2u) << "antialiased edges have levels between";
  }
}

TEST_F(TextTest, GameIsDrawnAsItsThreeGlyphsSideBySide) {
  surface.PutSmoothText(5, 10, ShiftJis("ゲーム"), 0x000000, kGlyphGray4);
  Surface separately;
  MakeTwin(separately);
  std::int32_t pen = 5;
  for (std::uint16_t code : {0x8351, 0x815B, 0x8380}) {
    const char bytes[] = {char(code >> 8), char(code & 0xFF)};
    separately.PutSmoothText(pen, 10, std::string_view(bytes, 2), 0x000000, kGlyphGray4);
    pen += AdvanceOf(code);
  }
  EXPECT_GT(ChangedPixels(surface), 100u);
  EXPECT_EQ(test_pixels::Snapshot(surface), test_pixels::Snapshot(separately));
}

TEST_F(TextTest, IdeographicSpacesAdvanceAndDrawNothing) {
  surface.PutSmoothText(5, 10, ShiftJis("　　"), 0x000000, kGlyphGray4);
  EXPECT_EQ(ChangedPixels(surface), 0u);
  surface.PutSmoothText(5, 10, ShiftJis("　　ム"), 0x000000, kGlyphGray4);
  Surface shifted;
  MakeTwin(shifted);
  shifted.PutSmoothText(5 + 2 * AdvanceOf(0x8140), 10, ShiftJis("ム"), 0x000000, kGlyphGray4);
  EXPECT_EQ(test_pixels::Snapshot(surface), test_pixels::Snapshot(shifted));
}

TEST_F(TextTest, HalfTurnDrawsUpsideDownAndMovesLeft) {
  const std::string text = ShiftJis("ゲーム");
  const std::int32_t ascent = surface.CurrentFont()->Ascent();
  // Upright from pen 10 on baseline 10 + ascent.
  surface.PutSmoothText(10, 10, text, 0x000000, kGlyphGray4);
  // Turned from pen 190 on baseline 40: the text runs leftwards and hangs below.
  Surface turned;
  MakeTwin(turned);
  turned.glyphTransform = GlyphTransform::HalfTurn();
  turned.PutSmoothText(190, 40 - ascent, text, 0x000000, kGlyphGray4);
  EXPECT_EQ(turned.glyphTransform, GlyphTransform::HalfTurn());  // used unchanged
  // Each pixel (10 + dx, b + dy) of the upright text is pixel (190 − dx − 1, 40 − dy − 1)
  // of the turned one. The rasteriser is not perfectly symmetric under the turn, so a
  // pixel may differ by one coverage level (16 of 255 in format 5), no more.
  const std::int32_t baseline = 10 + ascent;
  std::size_t inked = 0, differing = 0;
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    for (std::int32_t x = 0; x < surface.Width(); ++x) {
      const std::int32_t tx = 190 - (x - 10) - 1, ty = 40 - (y - baseline) - 1;
      const Colour upright = At(surface, x, y);
      if (tx < 0 || tx >= 200 || ty < 0 || ty >= 80) {
        EXPECT_EQ(upright, 0xFFFFFFu);
        continue;
      }
      const Colour mirrored = At(turned, tx, ty);
      ASSERT_LE(std::abs(int(RedOf(mirrored)) - int(RedOf(upright))), 16) << x << "," << y;
      inked += upright != 0xFFFFFF;
      differing += mirrored != upright;
    }
  }
  EXPECT_GT(inked, 100u);
  EXPECT_LT(differing, inked / 10);
  // Nothing of the turned text lies right of its pen.
  for (std::int32_t y = 0; y < 80; ++y) {
    for (std::int32_t x = 190; x < 200; ++x) EXPECT_EQ(At(turned, x, y), 0xFFFFFFu);
  }
}

TEST_F(TextTest, AllZeroTransformBecomesTheIdentity) {
  ASSERT_TRUE(surface.glyphTransform.IsAllZero());
  surface.PutSmoothText(0, 0, "A", 0, kGlyphGray4);
  EXPECT_EQ(surface.glyphTransform, GlyphTransform::Identity());
  Surface other;
  other.PutSmoothText(0, 0, "A", 0, kGlyphGray4);  // no font: nothing at all happens
  EXPECT_TRUE(other.glyphTransform.IsAllZero());
}

TEST_F(TextTest, UnknownGlyphFormatDrawsNothing) {
  for (int format : {0, 1, 3, 7}) surface.PutSmoothText(5, 5, ShiftJis("ゲーム"), 0, format);
  EXPECT_EQ(ChangedPixels(surface), 0u);
}

TEST_F(TextTest, TextOutsideThePictureIsClipped) {
  surface.PutSmoothText(-30, -20, ShiftJis("ゲームゲームゲームゲーム"), 0, kGlyphGray4);
  surface.PutSmoothText(190, 70, ShiftJis("ゲーム"), 0, kGlyphGray4);
  surface.PutText(-5, 60, ShiftJis("ゲーム"), 0);
  EXPECT_GT(ChangedPixels(surface), 0u);
}

TEST_F(TextTest, OutlinedSmoothTextFormat0IsNinePassesAndOneInFormat6) {
  const std::string text = ShiftJis("ゲーム");
  surface.PutOutlinedSmoothText(20, 20, text, 0x0000FF, 0x00FF00, 1, 0);
  Surface byHand;
  MakeTwin(byHand);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx)
      byHand.PutSmoothText(20 + dx, 20 + dy, text, 0x0000FF, kGlyphGray8);
  }
  byHand.PutSmoothText(20, 20, text, 0x00FF00, kGlyphGray8);
  EXPECT_EQ(test_pixels::Snapshot(surface), test_pixels::Snapshot(byHand));
  Surface inFormat5;
  MakeTwin(inFormat5);
  inFormat5.PutOutlinedSmoothText(20, 20, text, 0x0000FF, 0x00FF00, 1, kGlyphGray4);
  EXPECT_NE(test_pixels::Snapshot(surface), test_pixels::Snapshot(inFormat5));
}

TEST_F(TextTest, PlainTextSetsWholePixelsOfTheColour) {
  surface.PutText(10, 10, ShiftJis("ゲーム"), 0x2040C0);
  std::set<Colour> colours;
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    for (std::int32_t x = 0; x < surface.Width(); ++x) colours.insert(At(surface, x, y));
  }
  EXPECT_EQ(colours, (std::set<Colour>{0x2040C0, 0xFFFFFF}));
  // Radius 0 outlined: the outline colour first, then the text colour over it.
  Surface outlined;
  MakeTwin(outlined);
  outlined.PutOutlinedText(10, 10, ShiftJis("ゲーム"), 0x2040C0, 0x0000FF, 0);
  EXPECT_EQ(test_pixels::Snapshot(outlined), test_pixels::Snapshot(surface));
  // Radius 1: the outline shows around the text.
  outlined.PutOutlinedText(10, 10, ShiftJis("ゲーム"), 0x2040C0, 0x0000FF, 1);
  EXPECT_GT(ChangedPixels(outlined), ChangedPixels(surface));
}

}  // namespace

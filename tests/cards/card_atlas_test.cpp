// The card atlas: where each face lies, and what the composed faces carry. The faces are
// composed from a parts image made here, white but for known blocks, so every coloured
// pixel of the atlas can be traced to the part or the text that put it there.
#include "cards/card_atlas.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "base/shift_jis.h"
#include "support/temp_directory.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// The turned pip of each suit fills its whole region, so a keyed copy over it shows
// whether the white around an upright pip was let through.
constexpr Rgb kTurnedPip[4] = {{0, 0, 200}, {0, 160, 0}, {200, 0, 200}, {0, 200, 200}};
constexpr Rgb kUprightPip[4] = {{40, 40, 120}, {40, 120, 40}, {120, 40, 40}, {120, 120, 40}};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

// An RGB picture written as a PNG file, for the loader the atlas uses.
class Picture {
 public:
  Picture(int width, int height) : width(width), height(height), rgb(width * height * 3, 255) {}

  void Fill(int x, int y, int w, int h, Rgb colour) {
    for (int j = y; j < y + h; ++j) {
      for (int i = x; i < x + w; ++i) {
        std::uint8_t* p = &rgb[(j * width + i) * 3];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
      }
    }
  }

  bool Write(const std::filesystem::path& path) const {
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      std::fclose(file);
      return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) {
      rows[y] = const_cast<png_bytep>(&rgb[y * width * 3]);
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
  }

 private:
  int width, height;
  std::vector<std::uint8_t> rgb;
};

// Suit s: upright pip (20s, 13) 20×22 with a coloured centre and a white margin; turned pip
// (20s, 33) 20×22 coloured throughout (it shares rows 33 and 34 with the upright one, as
// the real image does); corner signs left white so they never reach the index corners.
void WriteTestParts(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  Picture parts(80, 272);
  for (int s = 0; s < 4; ++s) {
    parts.Fill(20 * s, 33, 20, 22, kTurnedPip[s]);
    parts.Fill(20 * s + 5, 18, 10, 10, kUprightPip[s]);
  }
  parts.Fill(0, 170, 77, 102, {0, 0, 128});  // the back, which the atlas never uses
  ASSERT_TRUE(parts.Write(folder / "card_parts.grk"));
}

Rgb PixelAt(const Surface& surface, int x, int y) {
  const std::uint8_t* p = surface.PixelAddress(x, y);
  return Rgb{p[2], p[1], p[0]};
}

bool IsRedInk(Rgb c) { return c.r == 255 && c.g == c.b && c.g < 255; }
bool IsBlackInk(Rgb c) { return c.r == c.g && c.g == c.b && c.r < 255; }

struct InkSummary {
  int inkPixels = 0;
  int offColour = 0;  // ink that is not of the expected colour
  Rect bounds{1 << 30, 1 << 30, -1, -1};
};

// Non-white pixels of an area, checked against the index colour.
InkSummary SurveyInk(const Surface& atlas, int left, int top, int right, int bottom, bool red) {
  InkSummary summary;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const Rgb c = PixelAt(atlas, x, y);
      if (c == kWhite) continue;
      ++summary.inkPixels;
      if (!(red ? IsRedInk(c) : IsBlackInk(c))) ++summary.offColour;
      summary.bounds.left = std::min(summary.bounds.left, x);
      summary.bounds.top = std::min(summary.bounds.top, y);
      summary.bounds.right = std::max(summary.bounds.right, x + 1);
      summary.bounds.bottom = std::max(summary.bounds.bottom, y + 1);
    }
  }
  return summary;
}

class BuiltAtlas : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteTestParts(directory.Path() / "res");
    ASSERT_TRUE(cards.Build());
    ASSERT_EQ(cards.atlas.Width(), 693);
    ASSERT_EQ(cards.atlas.Height(), 612);
  }
  TempDirectory directory;
  CardAtlas cards;
};

}  // namespace

TEST(CardAtlasFaceRect, ValidPairsGiveTheirCell) {
  const CardAtlas cards;
  struct Case {
    int suit, rank;
    Rect rect;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 77, 102}},      {0, 10, {0, 102, 77, 204}},    {1, 1, {308, 102, 385, 204}},
      {2, 1, {616, 204, 693, 306}}, {3, 13, {462, 510, 539, 612}}, {4, 0, {539, 510, 616, 612}},
      {4, 1, {616, 510, 693, 612}}, {0, 9, {616, 0, 693, 102}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cards.FaceRect(c.suit, c.rank), c.rect) << "suit " << c.suit << " rank " << c.rank;
  }
}

TEST(CardAtlasFaceRect, InvalidPairsGiveTheEmptyRectangle) {
  const CardAtlas cards;
  const int pairs[][2] = {{4, 2}, {5, 1}, {2, 14}, {0, 0}, {-1, 1}, {3, -1}, {4, -1}, {1, 14}};
  for (const auto& pair : pairs) {
    EXPECT_EQ(cards.FaceRect(pair[0], pair[1]), Rect{}) << pair[0] << ", " << pair[1];
  }
}

TEST_F(BuiltAtlas, IndicesAreRedForTheRedSuitsAndBlackOtherwiseInBothCorners) {
  for (int suit = 0; suit < 4; ++suit) {
    const bool red = suit >= 2;
    for (int rank = 1; rank <= 13; ++rank) {
      SCOPED_TRACE(testing::Message() << "suit " << suit << " rank " << rank);
      const Rect cell = cards.FaceRect(suit, rank);
      // The upright index, left of every pip and above the corner sign.
      const InkSummary upright =
          SurveyInk(cards.atlas, cell.left + 1, cell.top + 1, cell.left + 12, cell.top + 17, red);
      EXPECT_GT(upright.inkPixels, 4);
      EXPECT_EQ(upright.offColour, 0);
      // The turned index, right of every pip and below the turned corner sign.
      const InkSummary turned = SurveyInk(cards.atlas, cell.left + 63, cell.top + 84,
                                          cell.left + 76, cell.top + 101, red);
      EXPECT_GT(turned.inkPixels, 4);
      EXPECT_EQ(turned.offColour, 0);
    }
  }
}

TEST_F(BuiltAtlas, TheTurnedIndexIsTheUprightOneTurnedHalfRound) {
  // "A" is symmetric left to right, so half a turn shows as the ink's weight moving from
  // the bottom of the upright letter (its wide feet) to the top of the turned one.
  const Rect cell = cards.FaceRect(0, 1);
  const InkSummary upright =
      SurveyInk(cards.atlas, cell.left + 1, cell.top + 1, cell.left + 12, cell.top + 17, false);
  const InkSummary turned =
      SurveyInk(cards.atlas, cell.left + 63, cell.top + 84, cell.left + 76, cell.top + 101, false);
  ASSERT_GT(upright.inkPixels, 4);
  ASSERT_GT(turned.inkPixels, 4);
  EXPECT_NEAR(upright.bounds.Width(), turned.bounds.Width(), 1);
  EXPECT_NEAR(upright.bounds.Height(), turned.bounds.Height(), 1);
  auto rowInk = [&](int y, int left, int right) {
    int count = 0;
    for (int x = left; x < right; ++x) count += PixelAt(cards.atlas, x, y) != kWhite;
    return count;
  };
  const Rect& u = upright.bounds;
  const Rect& t = turned.bounds;
  EXPECT_GT(rowInk(u.bottom - 1, u.left, u.right), rowInk(u.top, u.left, u.right));
  EXPECT_GT(rowInk(t.top, t.left, t.right), rowInk(t.bottom - 1, t.left, t.right));
}

// The turned index is drawn at y = 101 − 2h with h the height of the 12-pixel font's text:
// 12, the character height, so at y 77. (A text height one pixel too tall put it two rows
// higher.) Drawn the same way on a white card, the corner holds exactly the same pixels.
TEST_F(BuiltAtlas, TheTurnedIndexStandsWhereTwiceTheCharacterHeightPutsIt) {
  Surface expected;
  ASSERT_TRUE(expected.Create(77, 102, 24));
  expected.FillBox(0, 0, 77, 102, 0xFFFFFF);
  ASSERT_TRUE(expected.MakeFont(ShiftJis("ＭＳ ゴシック"), 12));
  expected.glyphTransform = GlyphTransform::HalfTurn();
  expected.PutSmoothText(72, 101 - 2 * 12, "A", 0, kGlyphGray4);
  const Rect cell = cards.FaceRect(0, 1);
  int ink = 0;
  for (int y = 80; y < 101; ++y) {
    for (int x = 56; x < 76; ++x) {
      ink += PixelAt(expected, x, y) != kWhite;
      ASSERT_EQ(PixelAt(cards.atlas, cell.left + x, cell.top + y), PixelAt(expected, x, y))
          << x << ", " << y;
    }
  }
  EXPECT_GT(ink, 4);
}

TEST_F(BuiltAtlas, JokersCarryOneCentredBlackJAndNoCornerMarks) {
  for (int rank : {0, 1}) {
    SCOPED_TRACE(rank);
    const Rect cell = cards.FaceRect(4, rank);
    const InkSummary ink =
        SurveyInk(cards.atlas, cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1, false);
    ASSERT_GT(ink.inkPixels, 20);
    EXPECT_EQ(ink.offColour, 0);
    // One letter of a 30-pixel font, in the middle of the card, far from both corners.
    EXPECT_LT(ink.bounds.Width(), 30);
    EXPECT_LT(ink.bounds.Height(), 32);
    const int centreX = (ink.bounds.left + ink.bounds.right) / 2 - cell.left;
    const int centreY = (ink.bounds.top + ink.bounds.bottom) / 2 - cell.top;
    EXPECT_NEAR(centreX, 77 / 2, 6);
    EXPECT_NEAR(centreY, 102 / 2, 8);
  }
  const Rect first = cards.FaceRect(4, 0);
  const Rect second = cards.FaceRect(4, 1);
  for (int y = 0; y < 102; ++y) {
    for (int x = 0; x < 77; ++x) {
      ASSERT_EQ(PixelAt(cards.atlas, first.left + x, first.top + y),
                PixelAt(cards.atlas, second.left + x, second.top + y))
          << x << ", " << y;
    }
  }
}

TEST_F(BuiltAtlas, EveryCellHasABlackOnePixelFrame) {
  for (int cell = 0; cell < 54; ++cell) {
    SCOPED_TRACE(cell);
    const int x0 = 77 * (cell % 9), y0 = 102 * (cell / 9);
    int wrong = 0;
    for (int x = x0; x < x0 + 77; ++x) {
      wrong += PixelAt(cards.atlas, x, y0) != kBlack;
      wrong += PixelAt(cards.atlas, x, y0 + 101) != kBlack;
    }
    for (int y = y0; y < y0 + 102; ++y) {
      wrong += PixelAt(cards.atlas, x0, y) != kBlack;
      wrong += PixelAt(cards.atlas, x0 + 76, y) != kBlack;
    }
    EXPECT_EQ(wrong, 0);
    // Just inside the frame the card is white (the corner below the upright index).
    EXPECT_EQ(PixelAt(cards.atlas, x0 + 1, y0 + 1), kWhite);
  }
}

TEST_F(BuiltAtlas, PipsComeFromTheSuitsColumnOfThePartsImage) {
  for (int suit = 0; suit < 4; ++suit) {
    SCOPED_TRACE(suit);
    // The ace's one upright pip at (28, 39): its coloured centre lies 5 pixels in.
    const Rect ace = cards.FaceRect(suit, 1);
    EXPECT_EQ(PixelAt(cards.atlas, ace.left + 28 + 7, ace.top + 39 + 7), kUprightPip[suit]);
    // The two's turned pip at (28, 70).
    const Rect two = cards.FaceRect(suit, 2);
    EXPECT_EQ(PixelAt(cards.atlas, two.left + 28 + 10, two.top + 70 + 10), kTurnedPip[suit]);
    // Court cards have no pips: their centre stays white.
    const Rect king = cards.FaceRect(suit, 13);
    EXPECT_EQ(
        SurveyInk(cards.atlas, king.left + 12, king.top + 30, king.left + 65, king.top + 70, false)
            .inkPixels,
        0);
  }
}

TEST_F(BuiltAtlas, TheTensLastPipLetsTheTurnedPipBelowShowThroughItsWhite) {
  for (int suit = 0; suit < 4; ++suit) {
    SCOPED_TRACE(suit);
    const Rect ten = cards.FaceRect(suit, 10);
    // (28, 70) is keyed over the turned pip at (43, 79): their overlap, in the keyed
    // pip's white margin, keeps the turned pip's colour ...
    EXPECT_EQ(PixelAt(cards.atlas, ten.left + 45, ten.top + 82), kTurnedPip[suit]);
    // ... while the keyed pip's own colour is drawn.
    EXPECT_EQ(PixelAt(cards.atlas, ten.left + 28 + 7, ten.top + 70 + 7), kUprightPip[suit]);
  }
}

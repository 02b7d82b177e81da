// The ranking panel drawn over a plain grey picture: its tint, separators, OK bar, the
// highlighted row, right-aligned numbers, and the button it leaves behind.
#include "scenes/ranking_panel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/shift_jis.h"
#include "support/game_harness.h"

namespace {

// The panel is 600 × 400, so from this origin it covers x 100 to 699 and y 100 to 499 of the 800 ×
// 600 picture. That leaves untouched grey on all four sides for the tests to compare with.
constexpr std::int32_t kOx = 100;
constexpr std::int32_t kOy = 100;
constexpr Colour kGrey = 0x808080;

// One pixel in the byte order it has in memory. The field order matters: PixelOf and the expected
// colours below fill it by position, so kPanelBackground {32, 0, 0} means blue 32.
struct Bgr {
  int blue, green, red;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// Reads three bytes per pixel, which fits the 24-bit surfaces made in SetUp. The caller keeps x
// and y inside the surface.
Bgr PixelOf(const Surface& surface, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = surface.PixelAddress(x, y);
  return {p[0], p[1], p[2]};
}

// The two tests leave a wide gap between them, so blended edge pixels count as neither, and
// neither do the panel and bar backgrounds.
bool IsRed(const Bgr& p) { return p.red > 200 && p.green < 80 && p.blue < 80; }
bool IsWhite(const Bgr& p) { return p.red > 230 && p.green > 230 && p.blue > 230; }

// Grey 128 after the panel's tint (0x501010 added twice): blue 128 + 80 − 128 twice is 32;
// green and red 128 + 16 − 128 twice clamp at 0.
const Bgr kPanelBackground{32, 0, 0};
// The OK bar adds 127 to every byte once more.
const Bgr kBarBackground{159, 127, 127};

// Each test starts from a panel already drawn with row 3 highlighted, and then only inspects the
// pixels, the button, the invalidations or the reaction to input. A failed assertion in SetUp
// keeps the test body from running.
class RankingPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(harness.StartUp().has_value());
    // Start-up comes first because the game's own surfaces are resized here. Frame buffer, back
    // buffer and button map must agree on 800 × 600 before the panel is drawn, since its OK button
    // lands at (370, 458).
    game.frameBuffer->Create(800, 600, 24);
    game.frameBuffer->FillBox(0, 0, 800, 600, kGrey);
    game.backBuffer.Create(800, 600, 24);
    game.buttons.Resize(800, 600);
    const char* names[] = {"あいうえお", "かきくけこ", "さしすせそ", "たちつてと", "なにぬねの"};
    for (int i = 0; i < kRankingPlaces; ++i) {
      const std::string name = ShiftJis(names[i]);
      // The extra byte copies the terminating zero: five full-width characters take 10 bytes in
      // Shift-JIS, so 11 are written.
      std::memcpy(game.ranking.entries[i].name, name.c_str(), name.size() + 1);
      game.ranking.entries[i].points = 12345 - i;
      game.ranking.entries[i].clearSeconds = 7;
      game.ranking.entries[i].accuracy = 100;
    }
    // A value other than 0, so that the later check for 0 shows that drawing the panel resets the
    // pending click.
    game.clickedButtonId = 'x';
    headless::ClearInvalidations();
    // The place counts from 1, so 3 highlights entries[2].
    ShowRankingPanel(game, kOx, kOy, ShiftJis("3位にランクインしました！"), 3);
  }

  // Columns within [left, right) of rows [top, bottom) holding anything but `background`.
  int RightmostInk(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                   const Bgr& background) {
    // Stays -1 when the area holds nothing but background, so a result of 0 or more means there is
    // ink.
    int rightmost = -1;
    for (std::int32_t y = top; y < bottom; ++y) {
      for (std::int32_t x = left; x < right; ++x) {
        if (!(PixelOf(frame(), x, y) == background)) rightmost = std::max(rightmost, x);
      }
    }
    return rightmost;
  }

  int CountIf(const Rect& area, bool (*test)(const Bgr&)) {
    int count = 0;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
      for (std::int32_t x = area.left; x < area.right; ++x) count += test(PixelOf(frame(), x, y));
    }
    return count;
  }

  Surface& frame() { return *game.frameBuffer; }

  GameHarness harness;
  // Must stay below harness: members are initialised in declaration order, and this reference is
  // taken from it.
  Game& game = harness.TheGame();
};

TEST_F(RankingPanel, TintsTheSceneAndLeavesTheOutsideAlone) {
  EXPECT_EQ(PixelOf(frame(), kOx + 5, kOy + 5), kPanelBackground);
  EXPECT_EQ(PixelOf(frame(), kOx + 595, kOy + 395), kPanelBackground);
  EXPECT_EQ(PixelOf(frame(), kOx - 1, kOy + 5), (Bgr{128, 128, 128}));
  // Column 600 and row 400 are the first ones outside the panel, so these two points catch a tint
  // that runs one pixel too far.
  EXPECT_EQ(PixelOf(frame(), kOx + 600, kOy + 399), (Bgr{128, 128, 128}));
  EXPECT_EQ(PixelOf(frame(), kOx + 5, kOy + 400), (Bgr{128, 128, 128}));
  EXPECT_EQ(PixelOf(frame(), kOx + 194, kOy + 353), kBarBackground);
  // The bar covers columns 192 to 394 and rows 351 to 389 of the panel. This is its last pixel;
  // the next two checks step one column right and one row down, back onto the plain panel.
  EXPECT_EQ(PixelOf(frame(), kOx + 394, kOy + 389), kBarBackground);
  EXPECT_EQ(PixelOf(frame(), kOx + 395, kOy + 389), kPanelBackground);
  EXPECT_EQ(PixelOf(frame(), kOx + 194, kOy + 390), kPanelBackground);
}

TEST_F(RankingPanel, SeparatorsAreTwoWhiteRowsAcrossThePanel) {
  for (int i = 0; i < kRankingPlaces; ++i) {
    SCOPED_TRACE(i);
    // The lower of the separator's two rows; for the first place that is panel row 140, paired
    // with row 139. The line runs from column 20 to 579 inclusive, and the checks after the loop
    // probe just past its ends and below it.
    const std::int32_t y = kOy + 140 + 50 * i;
    for (std::int32_t x : {kOx + 20, kOx + 300, kOx + 579}) {
      EXPECT_EQ(PixelOf(frame(), x, y - 1), (Bgr{255, 255, 255}));
      EXPECT_EQ(PixelOf(frame(), x, y), (Bgr{255, 255, 255}));
    }
    EXPECT_EQ(PixelOf(frame(), kOx + 19, y), kPanelBackground);
    EXPECT_EQ(PixelOf(frame(), kOx + 580, y), kPanelBackground);
    EXPECT_EQ(PixelOf(frame(), kOx + 300, y + 1), kPanelBackground);
  }
}

TEST_F(RankingPanel, NumbersEndAtTheirColumnsRightEdges) {
  // Each number's shadow is one pixel right of its text, so its ink ends at R exactly.
  for (int i = 0; i < kRankingPlaces; ++i) {
    SCOPED_TRACE(i);
    const std::int32_t top = kOy + 100 + 50 * i;
    for (std::int32_t right : {kOx + 388, kOx + 493, kOx + 578}) {
      // The window reaches 10 pixels past the edge so that an overshoot is seen, and its 30 rows
      // stop short of the separator at row 139. The last digit may leave up to 4 empty pixels
      // before the edge.
      const int rightmost = RightmostInk(right - 40, right + 10, top, top + 30, kPanelBackground);
      EXPECT_LE(rightmost, right);
      EXPECT_GE(rightmost, right - 4);
    }
  }
}

TEST_F(RankingPanel, TheHighlightedRowIsRedAndHasNoName) {
  for (int i = 0; i < kRankingPlaces; ++i) {
    SCOPED_TRACE(i);
    const std::int32_t top = kOy + 100 + 50 * i;
    const Rect label{kOx + 30, top, kOx + 90, top + 30};
    const Rect numbers{kOx + 300, top, kOx + 580, top + 30};
    const Rect name{kOx + 100, top + 3, kOx + 280, top + 27};  // left of the points
    // Index 2 is the third place passed in SetUp. Each check below compares with this flag, so the
    // other four rows are also proven not to be red and to show their names.
    const bool highlighted = i == 2;
    EXPECT_EQ(CountIf(label, IsRed) > 20, highlighted);
    EXPECT_EQ(CountIf(numbers, IsRed) > 50, highlighted);
    EXPECT_EQ(CountIf(numbers, IsWhite) > 50, !highlighted);
    EXPECT_EQ(RightmostInk(name.left, name.right, name.top, name.bottom, kPanelBackground) >= 0,
              !highlighted);
  }
  // The heading is red with a white shadow.
  EXPECT_GT(CountIf(Rect{kOx + 100, kOy + 20, kOx + 500, kOy + 58}, IsRed), 100);
  EXPECT_GT(CountIf(Rect{kOx + 100, kOy + 20, kOx + 500, kOy + 58}, IsWhite), 50);
}

TEST_F(RankingPanel, LeavesItsOkButtonARestorePictureAndARepaint) {
  const Button& ok = game.buttons.Record(kRankingOkButton);
  ASSERT_TRUE(ok.registered);
  EXPECT_EQ(ok.kind, ButtonKind::TextButton);
  EXPECT_EQ(ok.style, TextStyle::OutlinedText);
  // Button positions are in frame coordinates, so the panel's origin is included.
  EXPECT_EQ(ok.x, kOx + 270);
  EXPECT_EQ(ok.y, kOy + 358);
  EXPECT_EQ(ok.text, ShiftJis("ＯＫ"));
  EXPECT_EQ(ok.target, &game.backBuffer);
  EXPECT_EQ(game.clickedButtonId, 0);

  // The restore picture is the panel without its button; the frame buffer differs from it
  // only where the button was drawn.
  ASSERT_EQ(game.backdrop.Width(), 800);
  int differing = 0;
  for (std::int32_t y = 0; y < 600; ++y) {
    for (std::int32_t x = 0; x < 800; ++x) {
      if (PixelOf(frame(), x, y) == PixelOf(game.backdrop, x, y)) continue;
      // Counted before the position check, so the total also proves that the button was drawn at
      // all: two identical pictures would otherwise pass.
      ++differing;
      const Rect area = ok.Area();
      ASSERT_TRUE(x >= area.left && x < area.right && y >= area.top && y < area.bottom)
          << x << "," << y;
    }
  }
  EXPECT_GT(differing, 50);

  const auto& invalidations = headless::Invalidations();
  ASSERT_FALSE(invalidations.empty());
  // Only the last invalidation is checked, and it has to cover the whole panel; earlier, smaller
  // ones are allowed.
  EXPECT_EQ(invalidations.back().rect, (Rect{kOx, kOy, kOx + 600, kOy + 400}));
}

// The bar behind "ＯＫ" is 203 × 39 at (192, 351) in the panel; the text covers a small part.
TEST_F(RankingPanel, ATouchAnywhereOnTheOkBarPressesItAndAMouseOnlyOnItsText) {
  const Rect bar{kOx + 192, kOy + 351, kOx + 395, kOy + 390};
  const std::int32_t reach = 46;  // a 390-pixel phone's
  // A reach of 0 marks a mouse click, anything above it a tap with that reach. The tap beyond
  // reach lands 47 pixels left of the bar, one more than the 46 allowed, while the one below it is
  // only about 10 away.
  const struct {
    const char* what;
    std::int32_t x, y, reach;
    bool clicks;
  } cases[] = {
      {"a tap on the bar's left end", bar.left + 2, bar.top + 2, reach, true},
      {"a tap on the bar's right end", bar.right - 2, bar.bottom - 2, reach, true},
      {"a tap just below the bar", bar.left + 100, bar.bottom + 10, reach, true},
      {"a tap beyond reach of the bar", bar.left - reach - 1, bar.top + 20, reach, false},
      {"a mouse on the bar beside the text", bar.left + 2, bar.top + 2, 0, false},
      {"a mouse on the text", kOx + 285, kOy + 370, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, or a press from the case before would pass for this one.
    game.clickedButtonId = 0;
    if (c.reach > 0) {
      headless::PostTap(c.x, c.y, c.reach);
    } else {
      headless::PostClick(c.x, c.y);
    }
    headless::Advance(20);
    EXPECT_EQ(game.clickedButtonId, c.clicks ? kRankingOkButton : 0);
    headless::PostMouseMove(0, 0);  // the pointer leaves, so the next press starts afresh
    headless::Advance(20);
  }
}

}  // namespace

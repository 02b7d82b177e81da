// Single steps of the kinds: fade levels, where the first steps draw, and what each tick
// asks the window to repaint.
#include <gtest/gtest.h>

#include <vector>

#include "effects/screen_transition.h"
#include "transition_fixture.h"

namespace {

using K = TransitionKind;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;

class TransitionStepsTest : public ::testing::Test {
 protected:
  void Open(std::int32_t width, std::int32_t height) {
    headless::Reset();
    window.emplace(width, height);
    transition.emplace();
    ASSERT_TRUE(source.Create(width, height, 24));
    ASSERT_TRUE(destination.Create(width, height, 24));
  }
  void StartKind(TransitionKind kind, std::int32_t steps = 0) {
    ASSERT_TRUE(transition->Start(window->Handle(), kind, &source, &destination, 50, true, steps));
    headless::ClearInvalidations();
  }
  // One tick: the 50 ms window timer fires once per 50 ms advanced.
  void Tick() { headless::Advance(50); }

  std::optional<HeadlessMainWindow> window;
  std::optional<ScreenTransition> transition;
  Surface source;
  Surface destination;
};

struct LevelCase {
  const char* name;
  TransitionKind kind;
  std::int32_t steps;
  std::vector<int> levels;  // the byte a white source shows after each tick
};

TEST_F(TransitionStepsTest, SteppedFadesRunThroughTheirLevels) {
  std::vector<int> up16, down16, up32;
  for (int i = 1; i <= 16; ++i) up16.push_back(16 * i - 1);
  for (int i = 15; i >= 0; --i) down16.push_back(16 * i);
  for (int i = 1; i <= 32; ++i) up32.push_back(8 * i - 1);
  const LevelCase cases[] = {
      {"FadeFromBlack 8", K::FadeFromBlack, 0, {31, 63, 95, 127, 159, 191, 223, 255}},
      {"FadeToBlack 8", K::FadeToBlack, 0, {224, 192, 160, 128, 96, 64, 32, 0}},
      {"FadeFromBlack 16", K::FadeFromBlack, 16, up16},
      {"FadeToBlack 16", K::FadeToBlack, 16, down16},
      {"FadeFromBlack 32", K::FadeFromBlack, 32, up32},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Open(640, 480);
    FillSolid(source, kWhite);
    StartKind(c.kind, c.steps);
    std::vector<int> seen;
    while (transition->IsRunning() && seen.size() < 100) {
      Tick();
      seen.push_back(destination.PixelAddress(123, 45)[1]);
    }
    EXPECT_EQ(seen, c.levels);
  }
}

TEST_F(TransitionStepsTest, CrossFadeBlendsFromWhatThePreviousStepLeft) {
  Open(640, 480);
  FillSolid(source, kWhite);  // the destination starts black
  StartKind(K::CrossFade);
  Tick();
  EXPECT_EQ(destination.PixelAddress(0, 0)[0], 31);  // 0 + 255 × 31 / 255
  Tick();
  EXPECT_EQ(destination.PixelAddress(0, 0)[0], 31 + 224 * 63 / 255);
}

TEST_F(TransitionStepsTest, InterlaceRevealsEverySixteenthRowPerStep) {
  Open(640, 480);
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::InterlaceReveal);
  Tick();
  Tick();
  for (std::int32_t y : {0, 1, 16, 17, 465}) EXPECT_EQ(PixelAt(destination, 639, y), kRed) << y;
  for (std::int32_t y : {2, 15, 18, 479}) EXPECT_EQ(PixelAt(destination, 0, y), kBlue) << y;
  ASSERT_EQ(headless::Invalidations().size(), 2u);
  EXPECT_TRUE(headless::Invalidations()[0].whole);
}

TEST_F(TransitionStepsTest, BandsRepaintOnlyTheirStrips) {
  Open(640, 480);
  StartKind(K::BandReveal);
  std::vector<Rect> seen;
  for (int i = 0; i < 9; ++i) {
    headless::ClearInvalidations();
    Tick();
    ASSERT_EQ(headless::Invalidations().size(), 1u) << i;
    EXPECT_FALSE(headless::Invalidations()[0].whole);
    seen.push_back(headless::Invalidations()[0].rect);
  }
  EXPECT_EQ(seen[0], (Rect{0, 0, 640, 4}));
  EXPECT_EQ(seen[1], (Rect{0, 4, 640, 36}));  // band 0's second strip, band 1's first
  // Step 8: band 0 is done; bands 1 (last strip) to 8 (first strip).
  EXPECT_EQ(seen[8], (Rect{0, 60, 640, 260}));
}

TEST_F(TransitionStepsTest, TheLastBandOf600RowsIsClippedAtTheBottom) {
  Open(800, 600);
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::BandReveal);
  for (int i = 0; i < 24; ++i) Tick();
  std::vector<std::vector<Rect>> lastTicks;
  for (int i = 0; i < 3; ++i) {
    headless::ClearInvalidations();
    Tick();
    std::vector<Rect> rects;
    for (const auto& invalidation : headless::Invalidations()) rects.push_back(invalidation.rect);
    lastTicks.push_back(rects);
  }
  // Tick 25 draws band 17's last strip and band 18's strip at rows 600-603, outside the
  // picture; tick 26 only band 18's strip at rows 604-607; tick 27 finds nothing to draw.
  EXPECT_EQ(lastTicks[0], (std::vector<Rect>{{0, 572, 800, 600}}));
  EXPECT_TRUE(lastTicks[1].empty());
  EXPECT_TRUE(lastTicks[2].empty());
  EXPECT_FALSE(transition->IsRunning());
  EXPECT_EQ(PixelAt(destination, 799, 599), kRed);
}

TEST_F(TransitionStepsTest, ZoomInStartsAtASixteenthInTheCentre) {
  Open(640, 480);
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::ZoomIn);
  Tick();
  ASSERT_EQ(headless::Invalidations().size(), 1u);
  EXPECT_EQ(headless::Invalidations()[0].rect, (Rect{300, 225, 340, 255}));
  EXPECT_EQ(PixelAt(destination, 300, 225), kRed);
  EXPECT_EQ(PixelAt(destination, 339, 254), kRed);
  EXPECT_EQ(PixelAt(destination, 299, 225), kBlue);
  EXPECT_EQ(PixelAt(destination, 340, 254), kBlue);
  EXPECT_EQ(PixelAt(destination, 339, 255), kBlue);
}

TEST_F(TransitionStepsTest, ZoomOutBlacksOutAndDrawsFifteenSixteenths) {
  Open(640, 480);
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::ZoomOutBlackout);
  Tick();
  ASSERT_EQ(headless::Invalidations().size(), 1u);
  EXPECT_EQ(headless::Invalidations()[0].rect, (Rect{0, 0, 640, 480}));
  // 600 × 450 at (20, 15).
  EXPECT_EQ(PixelAt(destination, 20, 15), kRed);
  EXPECT_EQ(PixelAt(destination, 619, 464), kRed);
  EXPECT_EQ(PixelAt(destination, 19, 15), 0u);
  EXPECT_EQ(PixelAt(destination, 620, 464), 0u);
  EXPECT_EQ(PixelAt(destination, 20, 465), 0u);
  Tick();
  // The second step blackens only the previous picture's rectangle.
  EXPECT_EQ(headless::Invalidations().back().rect, (Rect{20, 15, 620, 465}));
}

TEST_F(TransitionStepsTest, ClockRevealStartsWithTheWedgeRightOfTwelve) {
  Open(640, 480);
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::ClockReveal);
  Tick();
  // The wedge runs from (320, 240) up to (320, -200) and (488, -166).
  EXPECT_EQ(PixelAt(destination, 330, 100), kRed);
  EXPECT_EQ(PixelAt(destination, 340, 10), kRed);
  EXPECT_EQ(PixelAt(destination, 310, 100), kBlue);  // left of twelve o'clock
  EXPECT_EQ(PixelAt(destination, 400, 200), kBlue);  // past 22.5 degrees
  EXPECT_TRUE(headless::Invalidations()[0].whole);
}

TEST_F(TransitionStepsTest, StarWaveRunsFromTheLeftColumn) {
  Open(640, 480);
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::StarReveal);
  Tick();
  // Step 0: column 0 only, stars of radius 8 centred at (16, 16 + 32 k), 15 rows.
  EXPECT_EQ(PixelAt(destination, 16, 16), kRed);
  EXPECT_EQ(PixelAt(destination, 16, 464), kRed);
  EXPECT_EQ(PixelAt(destination, 16, 12), kRed);   // the upper point reaches y = 8
  EXPECT_EQ(PixelAt(destination, 16, 30), kBlue);  // below the star, above the next
  EXPECT_EQ(PixelAt(destination, 48, 16), kBlue);  // column 1 has not started
  Tick();
  EXPECT_EQ(PixelAt(destination, 48, 16), kRed);
}

TEST_F(TransitionStepsTest, StarsCoverPicturesTallerThanFifteenRows) {
  Open(400, 800);  // cells of 20 pixels, 40 rows
  FillSolid(source, kRed);
  FillSolid(destination, kBlue);
  StartKind(K::StarReveal);
  Tick();
  // The first column's stars run down to the last row of cells.
  EXPECT_EQ(PixelAt(destination, 10, 10), kRed);
  EXPECT_EQ(PixelAt(destination, 10, 790), kRed);
  EXPECT_EQ(PixelAt(destination, 30, 790), kBlue);
  for (int i = 1; i < 24; ++i) Tick();
  EXPECT_FALSE(transition->IsRunning());
  EXPECT_TRUE(SamePicture(destination, source));
}

}  // namespace

// The game clock on the headless clock: counting, where each count is drawn, what is
// restored under it and what the window is told to repaint.
#include "timing/seconds_counter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/shift_jis.h"
#include "gfx/font.h"
#include "support/picture_fixture.h"

namespace {

constexpr Colour kGrey = 0x808080;
constexpr Colour kWhite = 0xFFFFFF;
constexpr std::int32_t kBoxLeft = 697;
constexpr std::int32_t kBoxTop = 547;
constexpr std::int32_t kBoxWidth = 69;
constexpr std::int32_t kFontHeight = 26;

class SecondsCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    window.emplace(800, 600);
    counter.emplace();
    ASSERT_TRUE(target.Create(800, 600, 24));
    ASSERT_TRUE(background.Create(800, 600, 24));
    FillSolid(target, kGrey);
    FillSolid(background, kWhite);
    ownFont = Font::Create(ShiftJis("ＭＳ ゴシック"), 12);
    ASSERT_NE(ownFont, nullptr);
    target.UseFont(ownFont.get());
  }
  void TearDown() override {
    counter.reset();
    headless::Reset();
  }
  void StartGameClock() {
    counter->Start(window->Handle(), ShiftJis("ＭＳ ゴシック"), kFontHeight, kBoxLeft, kBoxTop,
                   kBoxWidth, &target, &background, 0, kGlyphGray4, true);
  }
  // Where the count's text stands: centred in the box, its top at the box's top.
  Rect TextRect(int seconds) {
    Surface probe;
    probe.Create(1, 1, 24);
    probe.MakeFont(ShiftJis("ＭＳ ゴシック"), kFontHeight);
    const TextSize size = probe.MeasureText(std::to_string(seconds));
    const std::int32_t x = kBoxLeft + (kBoxWidth - size.cx) / 2;
    return Rect{x, kBoxTop, x + size.cx, kBoxTop + size.cy};
  }

  std::optional<HeadlessMainWindow> window;
  std::optional<SecondsCounter> counter;
  Surface target;
  Surface background;
  std::unique_ptr<Font> ownFont;
};

TEST_F(SecondsCounterTest, CountsOncePerSecondAndDrawsNothingBefore) {
  StartGameClock();
  const auto running = headless::RunningTimers();
  ASSERT_EQ(running.size(), 1u);
  EXPECT_EQ(running[0].interval, 1000u);
  EXPECT_NE(counter->WindowTimerId(), 0u);  // a second is never a high-resolution period

  headless::ClearInvalidations();
  headless::Advance(990);
  EXPECT_EQ(counter->seconds, 0);
  EXPECT_TRUE(headless::Invalidations().empty());
  EXPECT_EQ(PixelAt(target, TextRect(1).left, kBoxTop), kGrey);

  headless::Advance(2010);
  EXPECT_EQ(counter->seconds, 3);
  ASSERT_EQ(headless::Invalidations().size(), 3u);
  EXPECT_EQ(headless::Invalidations().back().rect, TextRect(3));
  EXPECT_FALSE(headless::Invalidations().back().whole);
}

TEST_F(SecondsCounterTest, StopKeepsTheCountAndResetClearsIt) {
  StartGameClock();
  headless::Advance(3000);
  counter->Stop();
  headless::Advance(5000);
  EXPECT_EQ(counter->seconds, 3);
  EXPECT_TRUE(headless::RunningTimers().empty());
  counter->Reset();
  EXPECT_EQ(counter->seconds, 0);
  StartGameClock();  // a new game starts from 0 again
  headless::Advance(1000);
  EXPECT_EQ(counter->seconds, 1);
}

TEST_F(SecondsCounterTest, CountIsDrawnCentredOverARestoredStrip) {
  StartGameClock();
  headless::Advance(3000);
  const Rect text = TextRect(3);
  // The strip restored from the background starts at the text, not at the box, and is a
  // box width long, so it reaches past the box's right edge.
  const std::int32_t stripRight = text.left + kBoxWidth;
  ASSERT_GT(stripRight, kBoxLeft + kBoxWidth);
  EXPECT_EQ(PixelAt(target, text.left - 1, kBoxTop), kGrey);
  EXPECT_EQ(PixelAt(target, stripRight - 1, kBoxTop), kWhite);
  EXPECT_EQ(PixelAt(target, stripRight, kBoxTop), kGrey);
  EXPECT_EQ(PixelAt(target, text.left, text.bottom), kGrey);

  // The digit itself is dark ink inside the text rectangle, and nowhere left of it.
  bool ink = false;
  for (std::int32_t y = text.top; y < text.bottom; ++y) {
    for (std::int32_t x = text.left; x < text.right; ++x) ink |= PixelAt(target, x, y) == 0;
  }
  EXPECT_TRUE(ink);
  // The target's own font is selected again after drawing.
  EXPECT_EQ(target.CurrentFont(), ownFont.get());
}

TEST_F(SecondsCounterTest, TheWiderCountCoversTheOneBefore) {
  StartGameClock();
  headless::Advance(9000);
  const Rect nine = TextRect(9);
  headless::Advance(1000);
  ASSERT_EQ(counter->seconds, 10);
  const Rect ten = headless::Invalidations().back().rect;
  EXPECT_EQ(ten, TextRect(10));
  EXPECT_LT(ten.left, nine.left);
  EXPECT_GE(ten.right, nine.right);
  EXPECT_LE(ten.top, nine.top);
  EXPECT_GE(ten.bottom, nine.bottom);
  // No ink of the old "9" survives right of the new text.
  for (std::int32_t x = ten.right; x < ten.left + kBoxWidth; ++x) {
    EXPECT_EQ(PixelAt(target, x, kBoxTop + 10), kWhite) << x;
  }
}

TEST_F(SecondsCounterTest, DestructionStopsTheClock) {
  StartGameClock();
  counter.reset();
  EXPECT_TRUE(headless::RunningTimers().empty());
}

}  // namespace

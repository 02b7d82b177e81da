// The typewriter banner on the headless clock: how many ticks a message takes, where its
// characters go, and what replaces or refuses a message.
#include "effects/message_banner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "transition_fixture.h"

namespace {

constexpr Colour kGrey = 0x404040;
constexpr Colour kWhite = 0xFFFFFF;
// The game's box: 527 × 28 at (32, 547) of the 800×600 table.
constexpr Rect kBox{32, 547, 559, 575};

// Records, per tick, the rectangle the tick invalidated (none when it drew nothing).
class RecordingBanner : public MessageBanner {
 public:
  void OnTick() override {
    const std::size_t before = headless::Invalidations().size();
    MessageBanner::OnTick();
    const auto& after = headless::Invalidations();
    ticks.push_back(after.size() > before ? std::optional<Rect>(after.back().rect) : std::nullopt);
  }
  std::vector<std::optional<Rect>> ticks;
};

BannerStyle GameStyle() {
  return BannerStyle{.textColour = 0,
                     .centered = true,
                     .shadowOffset = 2,
                     .invalidate = true,
                     .antialiased = true,
                     .highResolution = true};
}

class MessageBannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    window.emplace(800, 600);
    banner.emplace();
    ASSERT_TRUE(target.Create(800, 600, 24));
    ASSERT_TRUE(background.Create(800, 600, 24));
    FillSolid(target, kGrey);
    FillSolid(background, kWhite);
    SetUpBanner(*banner, target, kBox.Width());
  }
  void SetUpBanner(MessageBanner& b, Surface& on, std::int32_t boxWidth) {
    b.Setup(window->Handle(), &on, &background, kBox.left, kBox.top, boxWidth, kBox.Height());
    ASSERT_TRUE(b.SetFont(ShiftJis("ＭＳ ゴシック"), 24, kGlyphGray4));
  }
  // Runs the message to its end; the ticks it took.
  std::size_t RunToEnd() {
    for (int guard = 0; banner->IsRunning() && guard < 1000; ++guard) headless::Advance(10);
    EXPECT_FALSE(banner->IsRunning());
    return banner->ticks.size();
  }
  // Extent of a text in the banner's font.
  TextSize Measure(const std::string& text) {
    Surface probe;
    probe.Create(1, 1, 24);
    probe.UseFont(const_cast<Font*>(banner->CurrentBannerFont()));
    return probe.MeasureText(text);
  }
  std::vector<Rect> DrawnCells() const {
    std::vector<Rect> cells;
    for (const auto& tick : banner->ticks) {
      if (tick && !tick->IsEmpty()) cells.push_back(*tick);
    }
    return cells;
  }

  std::optional<HeadlessMainWindow> window;
  std::optional<RecordingBanner> banner;
  Surface target;
  Surface background;
};

TEST_F(MessageBannerTest, AMessageOfNCharactersTakesNPlusTwoTicks) {
  struct Case {
    const char* utf8;
    std::uint32_t period;
    std::size_t characters;
  } cases[] = {{"ゲームスタート！！", 30, 9},
               {"はずれ～", 60, 4},
               {"", 30, 0},
               {"a", 30, 1},
               {"aあb", 30, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    SetUp();
    headless::ClearInvalidations();
    ASSERT_TRUE(banner->Show(c.period, ShiftJis(c.utf8), GameStyle()));
    ASSERT_EQ(headless::Invalidations().size(), 1u);
    EXPECT_EQ(headless::Invalidations()[0].rect, kBox);
    EXPECT_EQ(RunToEnd(), c.characters + 2);
    // Every character and then the terminating empty string is invalidated; the last
    // tick only stops.
    for (std::size_t i = 0; i + 1 < banner->ticks.size(); ++i) {
      EXPECT_TRUE(banner->ticks[i].has_value()) << i;
    }
    EXPECT_FALSE(banner->ticks.back().has_value());
    EXPECT_TRUE(headless::RunningTimers().empty());
  }
}

TEST_F(MessageBannerTest, TwoByteCharactersAreDrawnWhole) {
  ASSERT_TRUE(banner->Show(30, ShiftJis("aあb"), GameStyle()));
  RunToEnd();
  ASSERT_EQ(banner->ticks.size(), 5u);
  const std::int32_t widths[] = {Measure("a").cx, Measure(ShiftJis("あ")).cx, Measure("b").cx};
  ASSERT_GT(widths[1], widths[0]);
  std::int32_t x = banner->ticks[0]->left;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(banner->ticks[i]->left, x) << i;
    EXPECT_EQ(banner->ticks[i]->Width(), widths[i]) << i;
    x += widths[i];
  }
  EXPECT_EQ(banner->ticks[3]->Width(), 0);  // the terminating empty string
}

// A first byte before a byte that cannot follow it, or at the end, is a character of its
// own: the byte after it is typed as itself, not swallowed.
TEST_F(MessageBannerTest, AFirstByteWithoutASecondByteIsTypedAlone) {
  const struct {
    std::string text;
    std::size_t characters;
  } cases[] = {{"\x81,b", 3}, {"a\x83", 2}, {"\x83\x40", 1}, {"\xe0\x7f", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SetUp();
    ASSERT_TRUE(banner->Show(30, c.text, GameStyle()));
    EXPECT_EQ(RunToEnd(), c.characters + 2);
  }
  SetUp();
  ASSERT_TRUE(banner->Show(30, "\x81,b", GameStyle()));
  RunToEnd();
  ASSERT_EQ(banner->ticks.size(), 5u);
  EXPECT_EQ(banner->ticks[1]->Width(), Measure(",").cx);
  EXPECT_EQ(banner->ticks[2]->Width(), Measure("b").cx);
}

TEST_F(MessageBannerTest, ALineIsCentredInTheBox) {
  ASSERT_TRUE(banner->Show(30, ShiftJis("ゲームスタート！！"), GameStyle()));
  RunToEnd();
  const std::vector<Rect> cells = DrawnCells();
  ASSERT_EQ(cells.size(), 9u);
  const std::int32_t leftMargin = cells.front().left - kBox.left;
  const std::int32_t rightMargin = kBox.right - cells.back().right;
  EXPECT_GT(leftMargin, 0);
  EXPECT_LE(std::abs(leftMargin - rightMargin), 1);
  for (const Rect& cell : cells) EXPECT_EQ(cell.top, kBox.top);
}

TEST_F(MessageBannerTest, LineBreaksStartNewLinesCentredOnTheirOwnWidth) {
  const std::int32_t lineHeight = Measure(ShiftJis("う")).cy;
  const std::int32_t width = Measure(ShiftJis("う")).cx;
  ASSERT_GT(lineHeight, 0);

  ASSERT_TRUE(banner->Show(30, ShiftJis("あい\nう"), GameStyle()));
  RunToEnd();
  ASSERT_EQ(banner->ticks.size(), 6u);         // four bytes' worth of characters, "\n" included
  EXPECT_FALSE(banner->ticks[2].has_value());  // the "\n" draws nothing
  EXPECT_EQ(banner->ticks[3]->top, kBox.top + lineHeight);
  EXPECT_EQ(banner->ticks[3]->left, kBox.left + (kBox.Width() - width) / 2);

  // "\n\n" leaves an empty line.
  SetUp();
  ASSERT_TRUE(banner->Show(30, ShiftJis("あ\n\nう"), GameStyle()));
  RunToEnd();
  EXPECT_EQ(DrawnCells().back().top, kBox.top + 2 * lineHeight);

  // Without centring the next line starts at the box's left edge.
  SetUp();
  BannerStyle left = GameStyle();
  left.centered = false;
  ASSERT_TRUE(banner->Show(30, ShiftJis("あい\nう"), left));
  RunToEnd();
  EXPECT_EQ(DrawnCells().front().left, kBox.left);
  EXPECT_EQ(DrawnCells().back().left, kBox.left);
  EXPECT_GT(DrawnCells().back().top, kBox.top);
}

TEST_F(MessageBannerTest, PeriodZeroDrawsTheWholeMessageAtOnce) {
  // The same message typed out, for comparison.
  Surface typed;
  typed.Create(800, 600, 24);
  FillSolid(typed, kGrey);
  RecordingBanner typist;
  SetUpBanner(typist, typed, kBox.Width());
  ASSERT_TRUE(typist.Show(30, ShiftJis("ゲーム準備完了しました..."), GameStyle()));
  for (int i = 0; i < 100; ++i) headless::Advance(10);
  ASSERT_FALSE(typist.IsRunning());

  headless::ClearInvalidations();
  ASSERT_TRUE(banner->Show(0, ShiftJis("ゲーム準備完了しました..."), GameStyle()));
  EXPECT_FALSE(banner->IsRunning());
  EXPECT_TRUE(headless::RunningTimers().empty());
  // The box when it is restored and when it is complete; nothing per character.
  ASSERT_EQ(headless::Invalidations().size(), 2u);
  EXPECT_EQ(headless::Invalidations()[1].rect, kBox);
  EXPECT_TRUE(SamePicture(target, typed));
  int inked = 0;
  for (std::int32_t y = kBox.top; y < kBox.bottom; ++y) {
    for (std::int32_t x = kBox.left; x < kBox.right; ++x) inked += PixelAt(target, x, y) != kWhite;
  }
  EXPECT_GT(inked, 100);
}

TEST_F(MessageBannerTest, ANewMessageReplacesOneBeingTyped) {
  ASSERT_TRUE(banner->Show(30, ShiftJis("おめでとうございます、ゲームクリア！"), GameStyle()));
  headless::Advance(100);
  ASSERT_TRUE(banner->IsRunning());
  ASSERT_GE(banner->ticks.size(), 3u);

  ASSERT_TRUE(banner->Show(60, ShiftJis("はずれ～"), GameStyle()));
  // Restored at once: the box shows the background again.
  for (std::int32_t x = kBox.left; x < kBox.right; x += 7) {
    ASSERT_EQ(PixelAt(target, x, kBox.top + 12), kWhite) << x;
  }
  EXPECT_EQ(headless::RunningTimers().size(), 1u);
  banner->ticks.clear();
  EXPECT_EQ(RunToEnd(), 4u + 2u);

  // Only the new message is left: the same picture as the new message shown alone.
  Surface alone;
  alone.Create(800, 600, 24);
  FillSolid(alone, kGrey);
  MessageBanner fresh;
  SetUpBanner(fresh, alone, kBox.Width());
  ASSERT_TRUE(fresh.Show(0, ShiftJis("はずれ～"), GameStyle()));
  EXPECT_TRUE(SamePicture(target, alone));
}

TEST_F(MessageBannerTest, WithoutAFontShowRefusesAndForgetsTheMessage) {
  RecordingBanner fontless;
  fontless.Setup(window->Handle(), &target, &background, kBox.left, kBox.top, kBox.Width(),
                 kBox.Height());
  EXPECT_FALSE(fontless.Show(30, ShiftJis("ゲームスタート！！"), GameStyle()));
  EXPECT_FALSE(fontless.IsRunning());

  // A font that cannot be made leaves the banner without one; the message being typed
  // stops, and what it drew stays.
  ASSERT_TRUE(banner->Show(30, ShiftJis("ゲームスタート！！"), GameStyle()));
  headless::Advance(100);
  EXPECT_FALSE(banner->SetFont(ShiftJis("ＭＳ ゴシック"), 0, kGlyphGray4));
  Surface drawn;
  drawn.Create(800, 600, 24);
  drawn.CopyFrom(target);
  EXPECT_FALSE(banner->Show(30, ShiftJis("はずれ～"), GameStyle()));
  EXPECT_FALSE(banner->IsRunning());
  EXPECT_TRUE(headless::RunningTimers().empty());
  headless::Advance(500);
  EXPECT_TRUE(SamePicture(target, drawn));
}

TEST_F(MessageBannerTest, WithoutATimerTheMessageAppearsWhole) {
  // A machine whose finest timer period is 2 ms cannot type every millisecond.
  headless::SetTimerMinimumPeriod(2);
  RecordingBanner slow;
  Surface immediate;
  immediate.Create(800, 600, 24);
  immediate.CopyFrom(target);
  SetUpBanner(slow, target, kBox.Width());
  SetUpBanner(*banner, immediate, kBox.Width());
  EXPECT_TRUE(slow.Show(1, ShiftJis("ゲームスタート！！"), GameStyle()));
  EXPECT_FALSE(slow.IsRunning());
  ASSERT_TRUE(banner->Show(0, ShiftJis("ゲームスタート！！"), GameStyle()));
  EXPECT_TRUE(SamePicture(target, immediate));
}

TEST_F(MessageBannerTest, WrappedCentredLinesAreEachCentredOnWhatFits) {
  // A box of 100 pixels: the break rule keeps room for one more character, so each line
  // holds three 24-pixel characters.
  SetUpBanner(*banner, target, 100);
  BannerStyle style = GameStyle();
  style.wrap = true;
  ASSERT_TRUE(banner->Show(30, ShiftJis("あいうえおかき"), style));
  EXPECT_EQ(RunToEnd(), 7u + 2u);  // an automatic break costs no tick
  const std::vector<Rect> cells = DrawnCells();
  ASSERT_EQ(cells.size(), 7u);
  const std::size_t lines[][2] = {{0, 3}, {3, 6}, {6, 7}};
  for (const auto& line : lines) {
    const Rect& first = cells[line[0]];
    const Rect& last = cells[line[1] - 1];
    EXPECT_EQ(first.top, last.top);
    EXPECT_LE(std::abs((first.left - kBox.left) - (kBox.left + 100 - last.right)), 1) << line[0];
  }
  EXPECT_LT(cells[0].top, cells[3].top);
  EXPECT_LT(cells[3].top, cells[6].top);
}

TEST_F(MessageBannerTest, WithoutWrapALongLineRunsPastTheBox) {
  SetUpBanner(*banner, target, 100);
  ASSERT_TRUE(banner->Show(30, ShiftJis("あいうえおかき"), GameStyle()));
  RunToEnd();
  const std::vector<Rect> cells = DrawnCells();
  ASSERT_EQ(cells.size(), 7u);
  EXPECT_EQ(cells.front().left, kBox.left);  // wider than the box: starts at its left edge
  EXPECT_GT(cells.back().right, kBox.left + 100);
  EXPECT_EQ(cells.back().top, kBox.top);
}

TEST_F(MessageBannerTest, ReplacingTheFontNeverLeavesTheTargetWithAFreedOne) {
  // The target has no font of its own, so the banner's stays current after a message
  // (there is nothing to give back); a later SetFont must not free it under the target.
  ASSERT_EQ(target.CurrentFont(), nullptr);
  ASSERT_TRUE(banner->Show(0, ShiftJis("あ"), GameStyle()));
  const Font* first = banner->CurrentBannerFont();
  ASSERT_EQ(target.CurrentFont(), first);
  const TextSize before = target.MeasureText("ab");
  ASSERT_TRUE(banner->SetFont(ShiftJis("ＭＳ ゴシック"), 24, kGlyphGray4));
  EXPECT_EQ(target.CurrentFont(), first);
  EXPECT_EQ(target.MeasureText("ab"), before);  // a sanitizer build sees any use after free
  EXPECT_EQ(target.CurrentFont()->PixelHeight(), 24);
}

}  // namespace

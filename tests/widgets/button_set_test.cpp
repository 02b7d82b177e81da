// The button set: its hit map, the looks it draws as the pointer moves, presses and
// releases, and what it reports to the input handlers.
#include "widgets/button_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "gfx/font.h"
#include "support/two_buttons.h"

namespace {

using namespace two_buttons;

constexpr Colour kScribble = 0x123456;

enum class Event { Move, Down, Up };
struct PointerEvent {
  Event event;
  std::int32_t x;
  std::int32_t y;
};
constexpr std::int32_t kOffX = 300, kOffY = 300;
constexpr PointerEvent kMoveOnA{Event::Move, kOnAx, kOnAy};
constexpr PointerEvent kDownOnA{Event::Down, kOnAx, kOnAy};
constexpr PointerEvent kUpOnA{Event::Up, kOnAx, kOnAy};
constexpr PointerEvent kMoveOff{Event::Move, kOffX, kOffY};
constexpr PointerEvent kDownOff{Event::Down, kOffX, kOffY};
constexpr PointerEvent kUpOff{Event::Up, kOffX, kOffY};

class ButtonSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.Create(640, 480, 24));
    ASSERT_TRUE(backdrop.Create(640, 480, 24));
    FillSolid(target, kBackdrop);
    FillSolid(backdrop, kBackdrop);
    ASSERT_TRUE(buttons.Resize(640, 480));
  }

  ImageLook Look(int which) const { return looks.Look(which); }
  bool AddImage(ButtonId id, const Rect& area, bool withReleased = true) {
    return buttons.AddImageButton(id, &target, area.left, area.top, area.Width(), area.Height(),
                                  Look(0), Look(1), Look(2), withReleased ? Look(3) : ImageLook{});
  }
  Colour Shown(const Rect& area) const { return ShownAt(target, area); }
  // One pointer event: MouseMove's answer as 0 or 1, the others' id.
  int Send(const PointerEvent& e) {
    switch (e.event) {
      case Event::Move:
        return buttons.MouseMove(e.x, e.y, backdrop) ? 1 : 0;
      case Event::Down:
        return buttons.MouseDown(e.x, e.y, backdrop);
      case Event::Up:
        return buttons.MouseUp(e.x, e.y, backdrop);
    }
    return -1;
  }

  Surface target;
  Surface backdrop;
  two_buttons::Looks looks;
  ButtonSet buttons;
};

TEST_F(ButtonSetTest, StateTable) {
  struct Case {
    const char* name;
    std::vector<PointerEvent> events;
    std::vector<int> results;
    Colour shown;
    ButtonId hoverId;
  };
  const Case cases[] = {
      {"move onto it", {kMoveOnA}, {1}, kHover, kA},
      {"move within it", {kMoveOnA, kMoveOnA}, {1, 1}, kHover, kA},
      {"press on a normal button", {kDownOnA}, {kA}, kPressed, kA},
      {"press on a hovered button", {kMoveOnA, kDownOnA}, {1, kA}, kPressed, kA},
      {"click", {kMoveOnA, kDownOnA, kUpOnA}, {1, kA, kA}, kReleased, kA},
      {"move within it while pressed", {kMoveOnA, kDownOnA, kMoveOnA}, {1, kA, 0}, kPressed, kA},
      {"leave it while hovered", {kMoveOnA, kMoveOff}, {1, 1}, kNormal, 0},
      {"drag off and release off",
       {kMoveOnA, kDownOnA, kMoveOff, kUpOff},
       {1, kA, 1, 0},
       kNormal,
       0},
      {"drag off and back, release on it: no click",
       {kMoveOnA, kDownOnA, kMoveOff, kMoveOnA, kUpOnA},
       {1, kA, 1, 1, 0},
       kHover,
       kA},
      {"release without press", {kMoveOnA, kUpOnA}, {1, 0}, kHover, kA},
      {"second release after a click", {kDownOnA, kUpOnA, kUpOnA}, {kA, kA, 0}, kReleased, kA},
      {"move after a click hovers again", {kDownOnA, kUpOnA, kMoveOnA}, {kA, kA, 1}, kHover, kA},
      {"moves, presses and releases away from buttons",
       {kMoveOff, kDownOff, kUpOff},
       {0, 0, 0},
       kNormal,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(AddImage(kA, kAreaA));
    std::vector<int> results;
    for (const PointerEvent& e : c.events) results.push_back(Send(e));
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(Hex(Shown(kAreaA)), Hex(c.shown));
    EXPECT_EQ(buttons.HoverId(), c.hoverId);
  }
}

TEST_F(ButtonSetTest, EveryMoveOverAButtonDrawsItsHoverLookAgain) {
  ASSERT_TRUE(AddImage(kA, kAreaA));
  Send(kMoveOnA);
  target.FillBox(kAreaA.top, kAreaA.left, kAreaA.right, kAreaA.bottom, kScribble);
  EXPECT_TRUE(buttons.MouseMove(kOnAx + 5, kOnAy, backdrop));
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kHover));
}

TEST_F(ButtonSetTest, WithoutReleasedLookAClickShowsPressedUntilTheNextMove) {
  ASSERT_TRUE(AddImage(kA, kAreaA, /*withReleased=*/false));
  EXPECT_EQ(Send(kDownOnA), kA);
  EXPECT_EQ(Send(kUpOnA), kA);
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kPressed));
  Send(kMoveOnA);
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kHover));
}

TEST_F(ButtonSetTest, ChangedRectIsTheLastChangedButton) {
  EXPECT_EQ(buttons.ChangedRect(), Rect{});
  ASSERT_TRUE(AddImage(kA, kAreaA));
  ASSERT_TRUE(AddImage(kB, Rect{300, 50, 340, 70}));
  EXPECT_EQ(buttons.ChangedRect(), Rect{});  // adding is not a change the pointer made
  Send(kMoveOnA);
  EXPECT_EQ(buttons.ChangedRect(), kAreaA);
  EXPECT_EQ(buttons.VacatedRect(), Rect{});
  Send(kMoveOff);
  EXPECT_EQ(buttons.ChangedRect(), kAreaA);  // the button just put back to normal
  EXPECT_EQ(buttons.MouseDown(310, 60, backdrop), kB);
  EXPECT_EQ(buttons.ChangedRect(), (Rect{300, 50, 340, 70}));
}

// A mask lets the scene show through where it is white; each look is drawn over the
// rectangle restored from the restore picture, while adding draws over whatever is there.
TEST_F(ButtonSetTest, LooksAreBlendedThroughTheirMasksOverTheRestoredArea) {
  Surface mask;
  ASSERT_TRUE(mask.Create(40, 20, 24));
  FillSolid(mask, 0xFFFFFF);
  mask.FillBox(0, 20, 40, 20, 0x000000);  // the right half shows the artwork
  auto masked = [&](int which) { return ImageLook{&looks.Art(which), 0, 0, &mask, 0, 0}; };
  target.FillBox(kAreaA.top, kAreaA.left, kAreaA.right, kAreaA.bottom, kScribble);
  ASSERT_TRUE(buttons.AddImageButton(kA, &target, kAreaA.left, kAreaA.top, 40, 20, masked(0),
                                     masked(1), masked(2), masked(3)));
  EXPECT_EQ(Hex(PixelAt(target, kAreaA.left + 5, kOnAy)), Hex(kScribble));
  EXPECT_EQ(Hex(PixelAt(target, kAreaA.left + 30, kOnAy)), Hex(kNormal));
  Send(kMoveOnA);
  EXPECT_EQ(Hex(PixelAt(target, kAreaA.left + 5, kOnAy)), Hex(kBackdrop));
  EXPECT_EQ(Hex(PixelAt(target, kAreaA.left + 30, kOnAy)), Hex(kHover));
  // Nothing outside the button's rectangle is touched.
  EXPECT_EQ(Hex(PixelAt(target, kAreaA.left - 1, kOnAy)), Hex(kBackdrop));
}

// The pointer may pass from one button straight onto a touching one. The button it leaves
// goes back to normal (its press cancelled) and both rectangles are reported, so neither
// is left showing a look it no longer has.
TEST_F(ButtonSetTest, PassingStraightOntoAnotherButtonLeavesNoStaleLook) {
  struct Case {
    const char* name;
    std::vector<PointerEvent> events;
    Colour shownB;
  };
  const Case cases[] = {
      {"hovered A, move onto B", {kMoveOnA, {Event::Move, kOnBx, kOnBy}}, kHover},
      {"pressed A, drag onto B", {kMoveOnA, kDownOnA, {Event::Move, kOnBx, kOnBy}}, kHover},
      {"hovered A, press arrives on B", {kMoveOnA, {Event::Down, kOnBx, kOnBy}}, kPressed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_TRUE(AddImage(kA, kAreaA));
    ASSERT_TRUE(AddImage(kB, kAreaB));
    for (const PointerEvent& e : c.events) EXPECT_NE(Send(e), 0);
    EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kNormal));
    EXPECT_EQ(Hex(Shown(kAreaB)), Hex(c.shownB));
    EXPECT_EQ(buttons.HoverId(), kB);
    EXPECT_EQ(buttons.ChangedRect(), kAreaB);
    EXPECT_EQ(buttons.VacatedRect(), kAreaA);
    EXPECT_FALSE(buttons.Record(kA).pressed);
  }
  // A press carried from A onto B is no click on either.
  SetUp();
  ASSERT_TRUE(AddImage(kA, kAreaA));
  ASSERT_TRUE(AddImage(kB, kAreaB));
  Send(kDownOnA);
  Send({Event::Move, kOnBx, kOnBy});
  EXPECT_EQ(Send({Event::Up, kOnBx, kOnBy}), 0);
  Send(kMoveOnA);
  EXPECT_EQ(Send(kUpOnA), 0);
}

TEST_F(ButtonSetTest, AddingUnderARegisteredOrInvalidIdFailsAndDrawsNothing) {
  ASSERT_TRUE(AddImage(kA, kAreaA));
  const Rect elsewhere{300, 300, 340, 320};
  EXPECT_FALSE(AddImage(kA, elsewhere));
  EXPECT_EQ(Hex(Shown(elsewhere)), Hex(kBackdrop));
  EXPECT_EQ(buttons.IdAt(310, 310), 0);
  EXPECT_EQ(buttons.IdAt(kOnAx, kOnAy), kA);
  EXPECT_EQ(buttons.Record(kA).Area(), kAreaA);

  // A button wholly covered by a later one is still registered.
  ASSERT_TRUE(AddImage(kB, kAreaA));
  EXPECT_EQ(buttons.IdAt(kOnAx, kOnAy), kB);
  EXPECT_FALSE(AddImage(kA, elsewhere));

  EXPECT_FALSE(AddImage(0, elsewhere));
  EXPECT_FALSE(AddImage(-1, elsewhere));
  EXPECT_EQ(Hex(Shown(elsewhere)), Hex(kBackdrop));
}

TEST_F(ButtonSetTest, RemovalLeavesThePixelsAndFreesTheArea) {
  ASSERT_TRUE(AddImage(kA, kAreaA));
  const Rect overlapping{130, 110, 170, 130};  // a later button over A's lower right corner
  ASSERT_TRUE(AddImage(kB, overlapping));
  Send(kMoveOnA);
  ASSERT_TRUE(buttons.RemoveButton(kA));
  EXPECT_EQ(Hex(PixelAt(target, 105, 105)), Hex(kHover));
  EXPECT_EQ(buttons.IdAt(105, 105), 0);
  EXPECT_EQ(buttons.IdAt(135, 115), 0);  // cleared also where B lay over A
  EXPECT_EQ(buttons.IdAt(150, 125), kB);
  EXPECT_FALSE(buttons.RemoveButton(kA));
  // The set still holds the removed button as hovered; the first move away lets go of it
  // without drawing anything, the next one finds nothing to change.
  EXPECT_TRUE(buttons.MouseMove(105, 105, backdrop));
  EXPECT_EQ(buttons.HoverId(), 0);
  EXPECT_EQ(buttons.ChangedRect(), Rect{});
  EXPECT_EQ(Hex(PixelAt(target, 105, 105)), Hex(kHover));
  EXPECT_FALSE(buttons.MouseMove(106, 105, backdrop));
  EXPECT_EQ(buttons.MouseDown(105, 105, backdrop), 0);
  EXPECT_EQ(buttons.MouseUp(105, 105, backdrop), 0);
  // The id is free for a new button.
  EXPECT_TRUE(AddImage(kA, Rect{300, 300, 340, 320}));
}

TEST_F(ButtonSetTest, MapEdges) {
  EXPECT_EQ(buttons.Columns(), 641);
  EXPECT_EQ(buttons.Rows(), 481);
  ASSERT_TRUE(AddImage(kA, Rect{600, 460, 640, 480}));
  ASSERT_TRUE(AddImage(kB, Rect{-20, -10, 20, 10}));  // partly outside: only inside is marked
  EXPECT_EQ(buttons.IdAt(639, 479), kA);
  EXPECT_EQ(buttons.IdAt(640, 479), 0);
  EXPECT_EQ(buttons.IdAt(639, 480), 0);
  EXPECT_EQ(buttons.IdAt(640, 480), 0);
  EXPECT_EQ(buttons.IdAt(0, 0), kB);
  EXPECT_EQ(buttons.IdAt(19, 9), kB);
  EXPECT_EQ(buttons.IdAt(20, 9), 0);

  Send({Event::Move, 639, 479});
  ASSERT_EQ(buttons.HoverId(), kA);
  // The last column and row are inside the map and hold no button: leaving for them counts.
  EXPECT_TRUE(buttons.MouseMove(640, 480, backdrop));
  EXPECT_EQ(buttons.HoverId(), 0);
  // Beyond the map nothing happens at all, not even leaving a hovered button.
  Send({Event::Move, 639, 479});
  const std::int32_t outside[][2] = {{641, 0}, {0, 481}, {-1, 0}, {0, -1}, {100000, 100000}};
  for (const auto& p : outside) {
    SCOPED_TRACE(::testing::Message() << p[0] << "," << p[1]);
    EXPECT_FALSE(buttons.MouseMove(p[0], p[1], backdrop));
    EXPECT_EQ(buttons.MouseDown(p[0], p[1], backdrop), 0);
    EXPECT_EQ(buttons.MouseUp(p[0], p[1], backdrop), 0);
    EXPECT_EQ(buttons.HoverId(), kA);
  }
}

TEST_F(ButtonSetTest, ATouchFindsTheNearestButtonWithinItsReach) {
  ASSERT_TRUE(AddImage(kA, kAreaA));                    // x 100 to 139, y 100 to 119
  ASSERT_TRUE(AddImage(kB, Rect{159, 100, 199, 120}));  // a 19-pixel gap after A
  const struct {
    const char* what;
    std::int32_t x, y, reach;
    ButtonId id;
  } cases[] = {
      {"a mouse beside a button finds nothing", 120, 125, 0, 0},
      {"below A, within reach", 120, 125, 10, kA},
      {"below A, beyond reach", 120, 131, 10, 0},
      {"left of A", 90, 110, 10, kA},
      {"a corner's diagonal beyond reach", 92, 92, 10, 0},
      {"the gap, nearer A", 145, 110, 30, kA},
      {"the gap, nearer B", 153, 110, 30, kB},
      {"the gap's middle: the lower id", 149, 110, 30, kA},
      {"on B, with A within reach too", 160, 110, 30, kB},
      {"off the map", -5, 110, 200, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(buttons.TargetAt(c.x, c.y, c.reach), c.id) << c.what;

  // A tap beside A clicks it; a mouse there does nothing.
  EXPECT_TRUE(buttons.MouseMove(120, 125, backdrop, 10));
  EXPECT_EQ(buttons.MouseDown(120, 125, backdrop, 10), kA);
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kPressed));
  EXPECT_EQ(buttons.MouseUp(121, 126, backdrop, 10), kA);
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kReleased));
  SetUp();
  ASSERT_TRUE(AddImage(kA, kAreaA));
  EXPECT_FALSE(buttons.MouseMove(120, 125, backdrop));
  EXPECT_EQ(buttons.MouseDown(120, 125, backdrop), 0);
  EXPECT_EQ(buttons.MouseUp(120, 125, backdrop), 0);
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kNormal));
}

TEST_F(ButtonSetTest, ATouchAreaCountsForTouchesOnly) {
  ASSERT_TRUE(AddImage(kA, kAreaA));
  EXPECT_FALSE(buttons.SetTouchArea(kB, Rect{0, 0, 10, 10})) << "kB is not registered";
  ASSERT_TRUE(buttons.SetTouchArea(kA, Rect{60, 90, 200, 140}));
  EXPECT_EQ(buttons.TargetAt(61, 139, 0), 0) << "a mouse keeps the drawn area";
  EXPECT_EQ(buttons.TargetAt(120, 110, 0), kA);
  EXPECT_EQ(buttons.TargetAt(61, 139, 1), kA);
  EXPECT_EQ(buttons.TargetAt(199, 90, 1), kA);
  EXPECT_EQ(buttons.TargetAt(55, 110, 5), kA) << "the reach counts from the touch area";
  EXPECT_EQ(buttons.TargetAt(54, 110, 5), 0);
  EXPECT_EQ(buttons.Record(kA).Area(), kAreaA) << "repaints still cover the drawn button";
}

TEST_F(ButtonSetTest, ResizeAndClearDropEveryButton) {
  ASSERT_TRUE(AddImage(kA, kAreaA));
  Send(kMoveOnA);
  ASSERT_TRUE(buttons.Resize(800, 600));
  EXPECT_EQ(buttons.Columns(), 801);
  EXPECT_EQ(buttons.Rows(), 601);
  EXPECT_EQ(buttons.HoverId(), 0);
  EXPECT_EQ(buttons.LastId(), kA);
  EXPECT_EQ(buttons.IdAt(kOnAx, kOnAy), 0);
  EXPECT_FALSE(buttons.RemoveButton(kA));
  EXPECT_EQ(buttons.ChangedRect(), Rect{});    // the last changed button is gone
  EXPECT_EQ(Hex(Shown(kAreaA)), Hex(kHover));  // nothing is redrawn

  ASSERT_TRUE(AddImage(kA, kAreaA));
  buttons.Clear();
  EXPECT_EQ(buttons.Columns(), 0);
  EXPECT_EQ(buttons.Rows(), 0);
  EXPECT_EQ(buttons.MouseDown(kOnAx, kOnAy, backdrop), 0);
  EXPECT_FALSE(buttons.MouseMove(0, 0, backdrop));

  EXPECT_FALSE(buttons.Resize(-1, 10));
  EXPECT_EQ(buttons.Columns(), 0);
}

class TextButtonTest : public ButtonSetTest {
 protected:
  void SetUp() override {
    ButtonSetTest::SetUp();
    ASSERT_TRUE(target.MakeFont(ShiftJis("ＭＳ ゴシック"), 16));
  }
  // Whether the picture differs from the one taken before.
  bool Changed(const Surface& before) const { return !SamePicture(target, before); }
  void Snapshot(Surface& copy) const {
    copy.Create(target.Width(), target.Height(), 24);
    copy.CopyFrom(target);
  }
  // The colours of one column of the picture, over the area's rows widened by 2.
  std::vector<Colour> ColumnColours(std::int32_t x, const Rect& area) const {
    std::vector<Colour> colours;
    for (std::int32_t y = area.top - 2; y < area.bottom + 2; ++y) {
      colours.push_back(PixelAt(target, x, y));
    }
    return colours;
  }
  // The first or last column, within the area widened by 2, that holds anything but backdrop.
  std::int32_t InkColumn(const Rect& area, bool first) const {
    for (std::int32_t i = 0; i < area.Width() + 4; ++i) {
      const std::int32_t x = first ? area.left - 2 + i : area.right + 1 - i;
      for (Colour c : ColumnColours(x, area)) {
        if (c != kBackdrop) return x;
      }
    }
    return -1;
  }
};

TEST_F(TextButtonTest, SizeComesFromTheTargetFontAndLongTextIsRefused) {
  const std::string text = ShiftJis("ＯＫ");
  ASSERT_TRUE(buttons.AddTextButton(kA, text, &target, 200, 200, false, false,
                                    {0xFFFFFF, 0x00FFFF, 0x0000FF, 0}, {0, 0, 0, 0}));
  const TextSize size = target.MeasureText(text);
  EXPECT_EQ(buttons.Record(kA).Area(), (Rect{200, 200, 200 + size.cx, 200 + size.cy}));
  EXPECT_EQ(buttons.IdAt(200 + size.cx - 1, 200 + size.cy - 1), kA);

  Surface before;
  Snapshot(before);
  EXPECT_FALSE(buttons.AddTextButton(kB, std::string(256, 'x'), &target, 300, 300, false, false,
                                     {0xFFFFFF, 0, 0, 0}, {0, 0, 0, 0}));
  EXPECT_FALSE(Changed(before));
  EXPECT_FALSE(buttons.Record(kB).registered);
  EXPECT_TRUE(buttons.AddTextButton(kB, std::string(255, 'x'), &target, 0, 300, false, false,
                                    {0xFFFFFF, 0, 0, 0}, {0, 0, 0, 0}));
}

TEST_F(TextButtonTest, HoverColourZeroKeepsTheLookButStillReportsAChange) {
  for (Colour hover : {Colour{0}, Colour{0x00FFFF}}) {
    SCOPED_TRACE(Hex(hover));
    SetUp();
    ASSERT_TRUE(buttons.AddTextButton(kA, ShiftJis("クレジット"), &target, 100, 100, false, true,
                                      {0xFFFFFF, hover, 0, 0}, {0x000000, 0x000000, 0, 0}));
    Surface before;
    Snapshot(before);
    EXPECT_TRUE(buttons.MouseMove(105, 105, backdrop));
    EXPECT_EQ(buttons.HoverId(), kA);
    EXPECT_EQ(Changed(before), hover != 0);
  }
}

TEST_F(TextButtonTest, StylesPutTheSecondColourWhereItBelongs) {
  // Yellow and magenta over a backdrop a little greener than blue, so that even a faint
  // antialiased edge pixel shows which one it holds.
  constexpr Colour kFirst = 0x00FFFF;
  constexpr Colour kSecond = 0xFF00FF;
  auto yellowish = [](Colour c) { return GreenOf(c) > BlueOf(c) + 0x10; };
  auto magentaish = [](Colour c) { return BlueOf(c) > GreenOf(c); };

  // Outlined: the outline (first colour) lies one pixel outside the text (second colour),
  // so the leftmost inked column holds outline only.
  ASSERT_TRUE(buttons.AddTextButton(kA, ShiftJis("ＯＫ"), &target, 100, 100, true, false,
                                    {kFirst, 0, 0, 0}, {kSecond, 0, 0, 0}));
  const Rect outlined = buttons.Record(kA).Area();
  const auto leftmost = ColumnColours(InkColumn(outlined, true), outlined);
  EXPECT_EQ(std::count_if(leftmost.begin(), leftmost.end(), magentaish), 0);
  EXPECT_GT(std::count_if(leftmost.begin(), leftmost.end(), yellowish), 0);

  // Shadowed: the shadow (second colour) lies one pixel down and right of the text, so the
  // rightmost inked column holds shadow only.
  ASSERT_TRUE(buttons.AddTextButton(kB, ShiftJis("ＯＫ"), &target, 300, 100, false, true,
                                    {kFirst, 0, 0, 0}, {kSecond, 0, 0, 0}));
  const Rect shadowed = buttons.Record(kB).Area();
  const auto rightmost = ColumnColours(InkColumn(shadowed, false), shadowed);
  EXPECT_EQ(std::count_if(rightmost.begin(), rightmost.end(), yellowish), 0);
  EXPECT_GT(std::count_if(rightmost.begin(), rightmost.end(), magentaish), 0);
}

}  // namespace

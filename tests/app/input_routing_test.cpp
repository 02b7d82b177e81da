// The Game's input handlers, driven by events posted to the headless window: button looks
// reaching the window, clicks and table clicks, and what a running transition does to
// pointer events.
#include <gtest/gtest.h>

#include "support/game_harness.h"
#include "support/two_buttons.h"

namespace {

using namespace two_buttons;

// A point inside the 640×480 picture where a release is expected to leave clickedButtonId at 0.
constexpr std::int32_t kOffX = 400, kOffY = 300;

// A started program whose scene is set aside: the test composes a picture with two
// buttons in the back buffer, shows it in the frame buffer and posts pointer events.
class InputRoutingTest : public ::testing::Test {
 protected:
  // StartUp gives a value only when the program has already ended with an exit code, so an empty
  // result is needed before the game's surfaces and buttons can be used.
  void SetUp() override {
    ASSERT_FALSE(harness.StartUp().has_value());
    Game& game = TheGame();
    for (Surface* s : {&game.backBuffer, &game.backdrop}) {
      ASSERT_TRUE(s->Create(640, 480, 24));
      FillSolid(*s, kBackdrop);
    }
    for (auto [id, area] : {std::pair{kA, kAreaA}, std::pair{kB, kAreaB}}) {
      ASSERT_TRUE(game.buttons.AddImageButton(id, &game.backBuffer, area.left, area.top, 40, 20,
                                              Look(0), Look(1), Look(2), Look(3)));
    }
    // Copied after both buttons are added, so screen and back buffer start out equal and a later
    // difference comes from the test's own steps.
    harness.FrameBuffer().CopyFrom(game.backBuffer);
    // Drops what start-up invalidated; the tests compare the recorded list exactly.
    headless::ClearInvalidations();
  }

  Game& TheGame() { return harness.TheGame(); }
  ImageLook Look(int which) const { return looks.Look(which); }
  Colour OnScreen(const Rect& area) { return ShownAt(harness.FrameBuffer(), area); }
  // Delivers the posted events, and nothing else: no idle pass, no timer.
  static void Deliver() { headless::Advance(0); }
  // Keeps the recorded order and any repeats and leaves out whole-window entries, so a test can
  // check how often and in which order single areas were repainted.
  static std::vector<Rect> PartialInvalidations() {
    std::vector<Rect> rects;
    for (const auto& i : headless::Invalidations()) {
      if (!i.whole) rects.push_back(i.rect);
    }
    return rects;
  }
  // The transition stays at its start until events arrive, because Deliver advances time by 0.
  // Whatever ends it in a test is therefore an event and not elapsed time.
  void StartLongTransition() {
    ASSERT_TRUE(TheGame().transition.Start(TheGame().mainWindow, TransitionKind::CrossFade,
                                           &TheGame().backBuffer, TheGame().frameBuffer, 50, true,
                                           32));
    ASSERT_TRUE(TheGame().transition.IsRunning());
  }

  GameHarness harness;
  two_buttons::Looks looks;
};

TEST_F(InputRoutingTest, ChangedButtonIsRepaintedAtOnceAndAClickIsReported) {
  // The steps build on each other: the press needs the hover before it, and the release needs the
  // press. All three use the same point on button A.
  struct Step {
    void (*post)(std::int32_t, std::int32_t);
    Colour shown;
  };
  const Step steps[] = {{headless::PostMouseMove, kHover},
                        {headless::PostLeftButtonDown, kPressed},
                        {headless::PostLeftButtonUp, kReleased}};
  for (const Step& step : steps) {
    // Cleared for each step, so that exactly one rectangle, A's area, must be recorded per event.
    headless::ClearInvalidations();
    step.post(kOnAx, kOnAy);
    Deliver();
    EXPECT_EQ(Hex(OnScreen(kAreaA)), Hex(step.shown));
    EXPECT_EQ(PartialInvalidations(), std::vector<Rect>{kAreaA});
  }
  EXPECT_EQ(TheGame().clickedButtonId, kA);
  // One pixel left of the button still shows the backdrop, so the repaints stayed within A's area.
  EXPECT_EQ(Hex(PixelAt(harness.FrameBuffer(), kAreaA.left - 1, kOnAy)), Hex(kBackdrop));
  // Table clicks are not taken before the game scene asks for them.
  EXPECT_EQ(TheGame().clickX, 0);
  EXPECT_EQ(TheGame().clickY, 0);
}

TEST_F(InputRoutingTest, EveryReleaseIsATableClickOnceTheyAreAccepted) {
  TheGame().acceptTableClicks = true;
  headless::PostClick(kOnAx, kOnAy);
  Deliver();
  EXPECT_EQ(TheGame().clickedButtonId, kA);
  EXPECT_EQ(TheGame().clickX, kOnAx);
  EXPECT_EQ(TheGame().clickY, kOnAy);

  // The first click left kA here; without the reset the check after the second release could not
  // show that no button was hit.
  TheGame().clickedButtonId = 0;
  // A release with no press before it, away from the buttons: the table click is taken from the
  // release alone.
  headless::PostLeftButtonUp(kOffX, kOffY);
  Deliver();
  EXPECT_EQ(TheGame().clickedButtonId, 0);
  EXPECT_EQ(TheGame().clickX, kOffX);
  EXPECT_EQ(TheGame().clickY, kOffY);
}

TEST_F(InputRoutingTest, PassingStraightBetweenButtonsRepaintsBoth) {
  headless::PostMouseMove(kOnAx, kOnAy);
  headless::PostMouseMove(kOnBx, kOnBy);
  Deliver();
  EXPECT_EQ(Hex(OnScreen(kAreaA)), Hex(kNormal));
  EXPECT_EQ(Hex(OnScreen(kAreaB)), Hex(kHover));
  // A is listed twice, first when the pointer enters it (hover) and again when it leaves (normal);
  // B follows once for its own hover. A's return to normal is recorded before B's change.
  EXPECT_EQ(PartialInvalidations(), (std::vector<Rect>{kAreaA, kAreaA, kAreaB}));
}

TEST_F(InputRoutingTest, MovesAndPressesDuringATransitionDoNothing) {
  StartLongTransition();
  // Taken after the transition has started, so anything Start itself draws is part of the
  // reference picture.
  Surface before;
  before.Create(640, 480, 24);
  before.CopyFrom(harness.FrameBuffer());
  headless::PostMouseMove(kOnAx, kOnAy);
  headless::PostLeftButtonDown(kOnAx, kOnAy);
  headless::PostMouseMove(kOnBx, kOnBy);
  Deliver();
  EXPECT_TRUE(TheGame().transition.IsRunning());
  EXPECT_EQ(TheGame().buttons.HoverId(), 0);
  EXPECT_FALSE(TheGame().buttons.Record(kA).pressed);
  // The back buffer is checked as well as the screen, since a button redrawn only there would stay
  // unseen until the transition copied it over.
  EXPECT_EQ(Hex(PixelAt(TheGame().backBuffer, kOnAx, kOnAy)), Hex(kNormal));
  EXPECT_TRUE(SamePicture(harness.FrameBuffer(), before));
  EXPECT_TRUE(headless::Invalidations().empty());
}

TEST_F(InputRoutingTest, AReleaseDuringATransitionFinishesItAndGoesNoFurther) {
  TheGame().acceptTableClicks = true;
  // Make the back buffer differ from the screen, so that finishing shows.
  TheGame().backBuffer.FillBox(0, 0, 640, 50, 0xFFFFFF);
  StartLongTransition();
  headless::PostLeftButtonDown(kOnAx, kOnAy);  // ignored: the transition runs
  headless::PostLeftButtonUp(kOnAx, kOnAy);
  Deliver();
  EXPECT_FALSE(TheGame().transition.IsRunning());
  EXPECT_TRUE(SamePicture(harness.FrameBuffer(), TheGame().backBuffer));
  ASSERT_FALSE(headless::Invalidations().empty());
  // Finishing shows the whole picture at once, so the last entry covers the window, and no button
  // area may be recorded beside it.
  EXPECT_TRUE(headless::Invalidations().back().whole);
  EXPECT_TRUE(PartialInvalidations().empty());
  EXPECT_EQ(TheGame().clickedButtonId, 0);
  EXPECT_EQ(TheGame().clickX, 0);
  EXPECT_EQ(TheGame().clickY, 0);
  EXPECT_EQ(TheGame().buttons.HoverId(), 0);

  // The next release is an ordinary one again.
  headless::PostClick(kOnAx, kOnAy);
  Deliver();
  EXPECT_EQ(TheGame().clickedButtonId, kA);
  EXPECT_EQ(TheGame().clickX, kOnAx);
}

TEST_F(InputRoutingTest, AnUnskippableTransitionIgnoresTheReleaseToo) {
  TheGame().acceptTableClicks = true;
  // With this flag off, the same release that ends the transition in the previous test must leave
  // it running.
  TheGame().transitionSkippable = false;
  StartLongTransition();
  headless::PostClick(kOnAx, kOnAy);
  Deliver();
  EXPECT_TRUE(TheGame().transition.IsRunning());
  EXPECT_TRUE(headless::Invalidations().empty());
  EXPECT_EQ(TheGame().clickedButtonId, 0);
  EXPECT_EQ(TheGame().clickX, 0);
}

TEST_F(InputRoutingTest, RightButtonAndKeysChangeNothing) {
  TheGame().acceptTableClicks = true;
  headless::PostMouseMove(kOnAx, kOnAy);
  // Leaves A hovered and pressed, so there is a state that the right button or a key could
  // disturb. The records and the picture are compared with this state afterwards.
  headless::PostLeftButtonDown(kOnAx, kOnAy);
  Deliver();
  headless::ClearInvalidations();
  Surface before;
  before.Create(640, 480, 24);
  before.CopyFrom(harness.FrameBuffer());

  headless::PostRightButtonUp(kOnAx, kOnAy);
  headless::PostRightButtonUp(kOffX, kOffY);
  for (std::uint32_t key : {0x0Du, 0x1Bu, 0x20u, 0x41u}) headless::PostKey(key);
  Deliver();
  EXPECT_TRUE(headless::Invalidations().empty());
  EXPECT_TRUE(SamePicture(harness.FrameBuffer(), before));
  EXPECT_EQ(TheGame().buttons.HoverId(), kA);
  EXPECT_TRUE(TheGame().buttons.Record(kA).pressed);
  EXPECT_EQ(TheGame().clickedButtonId, 0);
  EXPECT_EQ(TheGame().clickX, 0);

  // Nor do they cut a transition short.
  StartLongTransition();
  headless::PostRightButtonUp(kOnAx, kOnAy);
  headless::PostKey(0x0D);
  Deliver();
  EXPECT_TRUE(TheGame().transition.IsRunning());
}

}  // namespace

// Starting, refusing and finishing transitions.
#include <gtest/gtest.h>

#include <optional>

#include "effects/screen_transition.h"
#include "transition_fixture.h"

namespace {

using K = TransitionKind;

// Drives ScreenTransition on the headless clock and checks what happens when it is finished early,
// refused, replaced or left without a timer. SetUp builds a window and four equally sized
// pictures; StartKind begins a kind that changes destination or, for the timed fades, draws into a
// separate output. Ticks then moves the clock, and the tests compare pictures, running timers and
// recorded invalidations. Several loops call SetUp again by hand, because gtest runs it only once
// per test and each kind must begin from fresh pictures.
class TransitionEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    window.emplace(640, 480);
    for (Surface* s : {&source, &destination, &output, &before}) {
      ASSERT_TRUE(s->Create(640, 480, 24));
    }
    // Different seeds keep the three pictures apart, so that a comparison with the wrong one
    // fails; before holds the destination's starting picture for later checks.
    FillPattern(source, 1);
    FillPattern(destination, 2);
    FillPattern(output, 3);
    before.CopyFrom(destination);
  }
  // Without out, a timed kind is refused, so tests of those kinds must pass a picture to draw on.
  bool StartKind(ScreenTransition& transition, TransitionKind kind, Surface* out = nullptr) {
    return transition.Start(window->Handle(), kind, &source, &destination, 50, true, 0, out);
  }
  void Ticks(int count) { headless::Advance(50 * count); }

  std::optional<HeadlessMainWindow> window;
  Surface source, destination, output, before;
};

TEST_F(TransitionEngineTest, FinishWithoutATransitionDoesNothing) {
  ScreenTransition transition;
  EXPECT_FALSE(transition.Finish());
  EXPECT_TRUE(SamePicture(destination, before));
  EXPECT_TRUE(headless::Invalidations().empty());
}

TEST_F(TransitionEngineTest, FinishingARevealShowsTheSourceAtOnce) {
  // At this size the shortest of these kinds takes 8 ticks, so each is still under way after the
  // three ticks below.
  for (K kind : {K::InterlaceReveal, K::BandReveal, K::FadeFromBlack, K::CrossFade, K::CrossFadeMmx,
                 K::ClockReveal, K::StarReveal, K::ZoomIn}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SetUp();
    ScreenTransition transition;
    ASSERT_TRUE(StartKind(transition, kind));
    Ticks(3);
    ASSERT_TRUE(transition.IsRunning());
    // Drops the repaints requested by the three ticks, so the single invalidation counted below
    // belongs to Finish alone.
    headless::ClearInvalidations();
    EXPECT_TRUE(transition.Finish());
    EXPECT_FALSE(transition.IsRunning());
    EXPECT_TRUE(SamePicture(destination, source));
    EXPECT_TRUE(headless::RunningTimers().empty());
    ASSERT_EQ(headless::Invalidations().size(), 1u);
    EXPECT_TRUE(headless::Invalidations()[0].whole);
    EXPECT_FALSE(transition.Finish());
  }
}

TEST_F(TransitionEngineTest, FinishingACoveringKindEndsAsAFullRunWould) {
  for (K kind : {K::InterlaceBlackout, K::BandBlackout, K::FadeToBlack, K::ClockBlackout,
                 K::StarBlackout, K::ZoomOutBlackout}) {
    SCOPED_TRACE(static_cast<int>(kind));
    SetUp();
    // The full run, tick by tick.
    Surface fullRun;
    fullRun.Create(640, 480, 24);
    fullRun.CopyFrom(before);
    ScreenTransition reference;
    // The reference draws into its own picture and is over before the second transition starts, so
    // the two never share the clock's ticks.
    ASSERT_TRUE(reference.Start(window->Handle(), kind, &source, &fullRun, 50, true, 0));
    // 40 ticks are more than the longest kind in this list needs: the star blackout takes 24.
    Ticks(40);
    ASSERT_FALSE(reference.IsRunning());

    ScreenTransition transition;
    ASSERT_TRUE(StartKind(transition, kind));
    Ticks(3);
    ASSERT_TRUE(transition.IsRunning());
    EXPECT_TRUE(transition.Finish());
    EXPECT_FALSE(transition.IsRunning());
    EXPECT_TRUE(SamePicture(destination, fullRun));
    EXPECT_TRUE(AllBlack(destination));
  }
}

TEST_F(TransitionEngineTest, FinishingATimedFadeDrawsItsEndWithoutWaiting) {
  struct Case {
    K kind;
    bool mmx;
    // The forward fades end on the destination's picture, the Back ones on the source's.
    const Surface* end;
  } cases[] = {{K::TimedCrossFade, false, &before},
               {K::TimedCrossFadeBack, false, &source},
               {K::TimedCrossFadeMmx, true, &before},
               {K::TimedCrossFadeBackMmx, true, &source}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SetUp();
    // Has to be in place before the start: without MMX the two Mmx kinds stop after one tick and
    // leave the output undrawn.
    ScopedMmx mmx(c.mmx);
    ScreenTransition transition;
    ASSERT_TRUE(StartKind(transition, c.kind, &output));
    // 250 ms of the 2000 ms fade have passed, so Finish has to jump to the end picture without
    // moving the clock.
    Ticks(5);
    const std::uint32_t now = headless::Now();
    EXPECT_TRUE(transition.Finish());
    EXPECT_EQ(headless::Now(), now);
    EXPECT_FALSE(transition.IsRunning());
    EXPECT_TRUE(SamePicture(output, *c.end));
    EXPECT_TRUE(SamePicture(destination, before));  // only read
  }
}

TEST_F(TransitionEngineTest, RefusedKindsLeaveTheTransitionIdleAndStopTheRunningOne) {
  for (int value : {0, 17, 18, 21, -1}) {
    SCOPED_TRACE(value);
    SetUp();
    ScreenTransition transition;
    // A valid transition runs first, to show that a refused Start still stops it.
    ASSERT_TRUE(StartKind(transition, K::BandReveal));
    Ticks(2);
    // Keeps the picture after two ticks. Ten further ticks must not alter it: the stopped reveal
    // is neither continued nor completed.
    Surface halfway;
    halfway.Create(640, 480, 24);
    halfway.CopyFrom(destination);

    EXPECT_FALSE(StartKind(transition, static_cast<TransitionKind>(value)));
    EXPECT_FALSE(transition.IsRunning());
    EXPECT_TRUE(headless::RunningTimers().empty());
    Ticks(10);
    EXPECT_TRUE(SamePicture(destination, halfway));
    EXPECT_FALSE(transition.Finish());
  }
}

TEST_F(TransitionEngineTest, MissingPicturesAreRefused) {
  ScreenTransition transition;
  EXPECT_FALSE(transition.Start(window->Handle(), K::CrossFade, nullptr, &destination, 50, true));
  EXPECT_FALSE(transition.Start(window->Handle(), K::CrossFade, &source, nullptr, 50, true));
  // A timed fade has nowhere to draw without an output and would never end.
  EXPECT_FALSE(StartKind(transition, K::TimedCrossFadeBack));
  EXPECT_FALSE(transition.IsRunning());
  EXPECT_TRUE(headless::RunningTimers().empty());
}

TEST_F(TransitionEngineTest, ANewStartReplacesTheRunningTransition) {
  ScreenTransition transition;
  ASSERT_TRUE(StartKind(transition, K::InterlaceReveal));
  Ticks(3);
  ASSERT_TRUE(StartKind(transition, K::FadeToBlack));
  // A second timer here would mean that the replaced reveal was still ticking.
  EXPECT_EQ(headless::RunningTimers().size(), 1u);
  EXPECT_EQ(transition.Kind(), K::FadeToBlack);
  // The fade to black takes 8 ticks counted from its own start, whatever the reveal had already
  // used.
  Ticks(8);
  EXPECT_FALSE(transition.IsRunning());
  EXPECT_TRUE(AllBlack(destination));
}

TEST_F(TransitionEngineTest, WithoutATimerTheEffectEndsAtOnce) {
  // A machine whose finest timer is 2 ms cannot tick every millisecond.
  headless::SetTimerMinimumPeriod(2);
  for (K kind : {K::CrossFadeMmx, K::FadeToBlack}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ScreenTransition transition;
    ASSERT_EQ(transition.MinPeriod(), 2u);
    // The requested 1 ms period is below the 2 ms minimum. Start still reports success, but the
    // final picture is already drawn when it returns.
    EXPECT_TRUE(transition.Start(window->Handle(), kind, &source, &destination, 1, true, 32));
    EXPECT_FALSE(transition.IsRunning());
    EXPECT_TRUE(headless::RunningTimers().empty());
    if (kind == K::FadeToBlack) {
      EXPECT_TRUE(AllBlack(destination));
    } else {
      EXPECT_TRUE(SamePicture(destination, source));
    }
  }
}

TEST_F(TransitionEngineTest, TheTimedFadeFollowsTheClockNotTheTicks) {
  ScreenTransition transition;
  // Ticks every 500 ms: the fade still ends 2000 ms after its start, on the fourth tick.
  ASSERT_TRUE(transition.Start(window->Handle(), K::TimedCrossFade, &source, &destination, 500,
                               false, 0, &output));
  // Ticks at 500, 1000 and 1500 ms leave the fade running; the one at 2000 ms ends it. With a 50
  // ms period the same fade needs 40 ticks.
  headless::Advance(1500);
  EXPECT_TRUE(transition.IsRunning());
  headless::Advance(500);
  EXPECT_FALSE(transition.IsRunning());
  EXPECT_TRUE(SamePicture(output, before));
}

}  // namespace

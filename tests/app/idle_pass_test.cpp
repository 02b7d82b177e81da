// When the loop runs idle passes: only while the game has something to do. A game at rest
// asks for none; an event, a timer tick and the presents scene's stopwatch each bring the
// passes the scene needs, and a click is served by the very next pass. The whole program
// runs on the headless backend, whose Wait adds no pass of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/common/idle_schedule.h"
#include "scenes/ranking_panel.h"
#include "scenes/title_scene_driver.h"

namespace {

using platform::IdleSchedule;
using platform::NextIdlePass;
using Times = std::vector<std::uint32_t>;

TEST(IdleSchedule, DueTimeFollowsTheLastAnswerAndActivity) {
  struct Case {
    const char* name;
    bool activityAfterPass;
    NextIdlePass answer;
    std::uint32_t now;  // the pass ran at 1000
    std::optional<std::uint32_t> delay;
  };
  const Case cases[] = {
      {"soon: ten milliseconds after the pass", false, NextIdlePass::Soon(), 1003, 7u},
      {"soon, already late: at once", false, NextIdlePass::Soon(), 1030, 0u},
      {"at rest: never", false, NextIdlePass::OnActivity(), 1003, std::nullopt},
      {"at rest, then an event: after the gap", true, NextIdlePass::OnActivity(), 1004, 6u},
      {"at rest, then a late event: at once", true, NextIdlePass::OnActivity(), 1200, 0u},
      {"a deadline ahead", false, NextIdlePass::AtTime(1500), 1100, 400u},
      {"a deadline past", false, NextIdlePass::AtTime(1500), 1600, 0u},
      {"a deadline sooner than the gap", false, NextIdlePass::AtTime(1002), 1001, 9u},
      {"a deadline, then an event: the event", true, NextIdlePass::AtTime(1500), 1100, 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdleSchedule schedule;
    EXPECT_EQ(schedule.DelayFrom(0), 0u) << "the first pass is due at once";
    schedule.PassStarting(1000);
    schedule.PassEnded(c.answer);
    if (c.activityAfterPass) schedule.NoteActivity();
    EXPECT_EQ(schedule.DelayFrom(c.now), c.delay);
  }
}

TEST(IdleSchedule, ActivityDuringAPassOutlivesItsAnswer) {
  // A tick while the pass shows a message box has left state a scene polls.
  IdleSchedule schedule;
  schedule.PassStarting(1000);
  schedule.NoteActivity();
  schedule.PassEnded(NextIdlePass::OnActivity());
  EXPECT_EQ(schedule.DelayFrom(1010), 0u);
}

TEST(IdleSchedule, DeadlinesCountAcrossAClockWrap) {
  IdleSchedule schedule;
  schedule.PassStarting(0xFFFFFF00u);
  schedule.PassEnded(NextIdlePass::AtTime(0x00000100u));
  EXPECT_EQ(schedule.DelayFrom(0xFFFFFFF0u), 0x110u);
  EXPECT_EQ(schedule.DelayFrom(0x00000100u), 0u);
}

Times operator+(Times a, const Times& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The passes of the white pause that decode the title's five pictures ahead, from 100 ms on,
// and the one that finds them all decoded.
Times TitleDecodingPasses(std::uint32_t created) {
  Times passes;
  for (std::uint32_t ms = 100; ms <= 150; ms += 10) passes.push_back(created + ms);
  return passes;
}

class IdlePasses : public ::testing::Test {
 protected:
  // Lets the game come to rest (a banner typing its message included), then forgets the
  // passes so far.
  void Settle() {
    headless::Wait(3000);
    ASSERT_EQ(headless::NextIdlePassDue(), std::nullopt) << "not at rest";
    headless::ClearIdlePassTimes();
  }
  static const Times& Passes() { return headless::IdlePassTimes(); }

  GameHarness harness;
  Game& game = harness.TheGame();
};

TEST_F(IdlePasses, TheWhitePauseEndsOnTimeWithoutPolling) {
  ASSERT_FALSE(harness.StartUp().has_value());
  const std::uint32_t created = headless::Now();
  headless::Wait(490);
  // The boot pass; the pass that finds the pause running and names the moment its work
  // begins; five passes that each decode one of the title's pictures, one that finds none
  // left and names the pause's end; nothing else.
  EXPECT_EQ(Passes(), (Times{created, created + 10}) + TitleDecodingPasses(created));
  EXPECT_EQ(headless::NextIdlePassDue(), created + 500);
  EXPECT_EQ(game.sceneStep, 1);
  headless::Wait(30);
  EXPECT_EQ(Passes(), (Times{created, created + 10}) + TitleDecodingPasses(created) +
                          (Times{created + 500, created + 510}));
  EXPECT_EQ(game.sceneStep, 3);  // composed on the pass after, the fade running
}

TEST_F(IdlePasses, AClickDuringTheWhitePauseDoesNotMoveItsEnd) {
  ASSERT_FALSE(harness.StartUp().has_value());
  const std::uint32_t created = headless::Now();
  headless::Wait(200);
  headless::PostClick(320, 240);
  headless::Wait(300);
  // The click brings one pass, which finds the pause still running.
  EXPECT_EQ(Passes(),
            (Times{created, created + 10}) + TitleDecodingPasses(created) + (Times{created + 200}));
  EXPECT_EQ(headless::NextIdlePassDue(), created + 500);
  headless::Wait(10);
  EXPECT_EQ(Passes().back(), created + 500);
  EXPECT_EQ(game.sceneStep, 2);
}

TEST_F(IdlePasses, TheTitleAndTheRankingViewAtRestAskForNoPass) {
  title_driver::StartToTitle(harness);
  ASSERT_NO_FATAL_FAILURE(Settle());
  headless::Wait(5000);
  EXPECT_TRUE(Passes().empty());

  // The ranking button: the click is served by the pass at the click's own time, which
  // opens the view; one more pass finds nothing to do.
  const Rect area = game.buttons.Record('r').Area();
  headless::PostClick((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  const std::uint32_t clicked = headless::Now();
  headless::Wait(5000);
  EXPECT_EQ(Passes(), (Times{clicked, clicked + 10}));
  EXPECT_EQ(game.sceneStep, 4);
  EXPECT_EQ(headless::LastIdleAnswer().when, NextIdlePass::When::OnActivity);
}

TEST_F(IdlePasses, APointerMoveBringsOnePass) {
  title_driver::StartToTitle(harness);
  ASSERT_NO_FATAL_FAILURE(Settle());
  headless::PostMouseMove(5, 5);  // over no button
  const std::uint32_t moved = headless::Now();
  headless::Wait(1000);
  EXPECT_EQ(Passes(), (Times{moved}));
}

TEST_F(IdlePasses, EveryTickOfATransitionBringsAPassAndItsEndMovesTheSceneOn) {
  title_driver::StartToTitle(harness);
  title_driver::ClickButton(game, 'r');
  ASSERT_NO_FATAL_FAILURE(Settle());
  // "ＯＫ" builds the title anew, which fades in over the panel in 16 ticks of 50 ms.
  const Rect area = game.buttons.Record(kRankingOkButton).Area();
  headless::PostClick((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  const std::uint32_t clicked = headless::Now();
  headless::Wait(2000);
  ASSERT_TRUE(title_driver::InTitleMenu(game));
  // The click's pass (to step 0), the tidy-up (to build), the build (the fade starts), the
  // one that finds the fade running, then one pass after each of the 16 ticks; the last
  // one finds the menu waiting.
  Times expected{clicked, clicked + 10, clicked + 20, clicked + 30};
  for (std::uint32_t k = 1; k <= 16; ++k) expected.push_back(clicked + 20 + 50 * k);
  EXPECT_EQ(Passes(), expected);
}

TEST_F(IdlePasses, OnTheTableTheClockTicksBringOnePassEachAndAClickIsServedAtOnce) {
  title_driver::StartToTitle(harness);
  title_driver::StartGameFromTitle(game);
  ASSERT_NO_FATAL_FAILURE(Settle());
  const Rect card = game.cardRects[game.deck[0]];
  headless::PostClick((card.left + card.right) / 2, (card.top + card.bottom) / 2);
  const std::uint32_t clicked = headless::Now();
  headless::Wait(0);  // the events only
  EXPECT_EQ(game.openCard, 0);
  headless::Wait(10);
  ASSERT_FALSE(Passes().empty());
  EXPECT_EQ(Passes().front(), clicked);
  EXPECT_EQ(game.openCard, game.deck[0]);  // turned by that pass
  ASSERT_TRUE(game.clock.WindowTimerId() != 0) << "the first card starts the clock";

  headless::Wait(3000);  // the banner, if typing, is done
  headless::ClearIdlePassTimes();
  headless::Wait(5000);
  // Each second's tick redraws the clock and brings one pass right after it.
  ASSERT_EQ(Passes().size(), 5u);
  for (std::size_t i = 1; i < Passes().size(); ++i) {
    EXPECT_EQ(Passes()[i] - Passes()[i - 1], 1000u);
  }
}

}  // namespace

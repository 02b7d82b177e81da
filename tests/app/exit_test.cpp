// The end of the program while timers run: the window goes, then the Game saves the
// ranking, and a failed save shows a box whose loop goes on delivering ticks. No timer may
// be left to tick into the frame buffer or the default font once they are gone (under
// AddressSanitizer a tick there is a use after free; without it, a live timer is).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/game_harness.h"
#include "support/unsavable_record_file.h"

namespace fs = std::filesystem;

namespace {

bool Ticking(const PeriodicTimer& timer) {
  return timer.WindowTimerId() != 0 || timer.HighResolutionTimerId() != 0;
}

// Runs the loop until `done` holds, at most `limit` ms of virtual time.
bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limit = 20000) {
  for (std::uint32_t spent = 0; spent < limit && !done(); spent += 10) headless::Advance(10);
  return done();
}

void ClickCardInSlot(Game& game, int slot) {
  const Rect& r = game.cardRects[game.deck[slot]];
  headless::PostClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  headless::Advance(10);
}

struct ExitCase {
  const char* name;
  // Brings the game to a moment when the named timers tick.
  std::function<void(Game&)> reach;
  std::function<bool(const Game&)> ticking;
};

const ExitCase kExitCases[] = {
    {"presents: the logo animation and the fade",
     [](Game& g) { AdvanceUntil([&] { return Ticking(g.logoAnimations[0]); }); },
     [](const Game& g) { return Ticking(g.logoAnimations[0]); }},
    {"title: the cross-fade",
     [](Game& g) {
       g.sceneId = SceneTitle;
       g.sceneStep = 0;
       AdvanceUntil([&] { return g.transition.IsRunning(); });
     },
     [](const Game& g) { return Ticking(g.transition); }},
    {"game: the deal's reveal and the ready message",
     [](Game& g) {
       g.sceneId = SceneGame;
       g.sceneStep = 0;
       AdvanceUntil([&] { return g.sceneStep == 4 && g.transition.IsRunning(); });
     },
     [](const Game& g) { return Ticking(g.transition); }},
    {"play: the clock and the start message",
     [](Game& g) {
       g.sceneId = SceneGame;
       g.sceneStep = 0;
       AdvanceUntil([&] { return g.sceneStep == 5 && !g.transition.IsRunning(); });
       ClickCardInSlot(g, 0);  // the first card starts the clock
     },
     [](const Game& g) { return Ticking(g.clock) && Ticking(g.banner); }},
};

}  // namespace

TEST(Exit, AFailedSaveBoxDeliversNoTickToTheGoneFrameBuffer) {
  for (const ExitCase& c : kExitCases) {
    SCOPED_TRACE(c.name);
    GameHarness harness;
    ASSERT_FALSE(harness.StartUp().has_value());
    Game& game = harness.TheGame();
    c.reach(game);
    ASSERT_TRUE(c.ticking(game));

    const UnsavableRecordFile unsavable(harness.Directory().Path());
    headless::AnswerNextMessageBox(platform::MessageAnswer::Yes, 10);
    headless::PostCloseRequest();
    headless::Advance(10);
    ASSERT_TRUE(headless::QuitCalled());

    // The failure box stays open for seconds of virtual time: every timer still running
    // would fire in it.
    headless::AnswerNextMessageBox(platform::MessageAnswer::Ok, 3000);
    harness.EndProgram();
    const auto& boxes = headless::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].ticksWhileOpen, 0u) << "a tick ran after the frame buffer was gone";
    EXPECT_EQ(boxes[1].text, "ランキングファイルの保存に失敗しました");
    EXPECT_EQ(boxes[1].caption, "トビメク");
    EXPECT_EQ(boxes[1].owner, nullptr);
    EXPECT_EQ(boxes[1].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(headless::UnansweredScriptedBoxes(), 0u);
  }
}

TEST(Exit, AMessageBoxKeepsTheTimersTicking) {
  GameHarness harness;
  ASSERT_FALSE(harness.StartUp().has_value());
  Game& game = harness.TheGame();
  game.sceneId = SceneGame;
  game.sceneStep = 0;
  AdvanceUntil([&] { return game.sceneStep == 5 && !game.transition.IsRunning(); });
  ClickCardInSlot(game, 0);
  ASSERT_EQ(game.clock.seconds, 0);

  // The about box, read for two and a half seconds: the clock counts on behind it.
  const std::uint32_t opened = headless::Now();
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok, 2500);
  headless::PostMenuCommand(kCommandAbout);
  headless::Advance(10);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_GE(headless::ShownMessageBoxes()[0].ticksWhileOpen, 2u);
  EXPECT_EQ(game.clock.seconds, 2);
  EXPECT_GE(headless::Now() - opened, 2500u);
}

/*
 * Loads the ranking when the game state is built, with default entries as the fallback, and writes
 * it back on destruction.
 */
#include "game/game.h"

#include "base/shift_jis.h"

Game::Game() { InitGame(); }

Game::~Game() {
  StopTimers();
  rankingBuffer.reset();
  // A failed save is only reported: destruction carries on and the members are still released.
  if (!ranking.Save(rankingBuffer)) {
    platform::ShowMessageBox(nullptr, ShiftJis("ランキングファイルの保存に失敗しました"),
                             ShiftJis("トビメク"), platform::MessageIcon::Warning,
                             platform::MessageButtons::Ok);
  }
}

void Game::StopTimers() {
  for (LogoAnimation& animation : logoAnimations) animation.StopTimer();
  transition.StopTimer();
  clock.StopTimer();
  banner.StopTimer();
}

void Game::InitGame() {
  buttons.Resize(640, 480);
  transitionSkippable = true;
  acceptTableClicks = false;
  if (!ranking.Load(rankingBuffer)) ranking.SetDefaults();
}

/*
 * Loads the ranking when the Game is made, saves it when the Game goes, and in between runs the
 * current scene's routine once for each DispatchScene call.
 */
#include "app/game.h"

#include "app/scenes.h"
#include "gfx/shift_jis.h"

Game::Game() { InitGame(); }

Game::~Game() {
  StopTimers();
  rankingBuffer.reset();
  if (!ranking.Save(rankingBuffer)) {
    platform::ShowMessageBox(nullptr, ShiftJis("ランキングファイルの保存に失敗しました"),
                             ShiftJis("トビメク"), platform::MessageIcon::Warning,
                             platform::MessageButtons::Ok);
  }
}

// Runs twice at exit, from Application's destructor and again from Game's, so stopping a stopped
// timer must be harmless.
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

void DispatchScene(Game& game) {
  switch (game.sceneId) {
    case SceneBoot:
      // Only the id changes here; RunIdlePass sees that and asks for another pass soon, which runs
      // PresentsScene.
      game.sceneId = ScenePresents;
      break;
    case ScenePresents:
      PresentsScene(game);
      break;
    case SceneTitle:
      TitleScene(game);
      break;
    case SceneGame:
      GameScene(game);
      break;
    default:
      break;
  }
}

#include "app/game.h"

#include "app/scenes.h"

Game::Game() { InitGame(); }

Game::~Game() { rankingBuffer.reset(); }

void Game::InitGame() {
  buttons.Resize(640, 480);
  transitionSkippable = true;
  acceptTableClicks = false;
}

void DispatchScene(Game& game) {
  switch (game.sceneId) {
    case SceneBoot:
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

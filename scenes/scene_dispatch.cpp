/*
 * Picks the routine by sceneId; a scene hands over by changing that id, so its successor runs from
 * the next call.
 */
#include "game/game.h"
#include "scenes/scenes.h"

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

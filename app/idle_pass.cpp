/*
 * Runs one scene step between two snapshots of the game and picks the next pass from their
 * difference.
 */
#include "app/idle_pass.h"

#include "game/game.h"
#include "scenes/scenes.h"

SceneProgress SceneProgress::Of(const Game& game) {
  SceneProgress p;
  p.sceneId = game.sceneId;
  p.sceneStep = game.sceneStep;
  p.clickedButtonId = game.clickedButtonId;
  p.clickX = game.clickX;
  p.clickY = game.clickY;
  p.transitionRunning = game.transition.IsRunning();
  p.acceptTableClicks = game.acceptTableClicks;
  p.firstClickPending = game.firstClickPending;
  p.cardsLeft = game.cardsLeft;
  p.openCard = game.openCard;
  // Opening or closing the edit counts as progress; typing in it does not.
  p.nameEntryOpen = game.nameEdit != nullptr;
  return p;
}

platform::NextIdlePass RunIdlePass(Game& game) {
  const SceneProgress before = SceneProgress::Of(game);
  // Cleared first, so a time named by an earlier pass cannot schedule this one.
  game.nextPassTime.reset();
  DispatchScene(game);
  // Progress outranks a named time.
  if (SceneProgress::Of(game) != before) return platform::NextIdlePass::Soon();
  if (game.nextPassTime) return platform::NextIdlePass::AtTime(*game.nextPassTime);
  return platform::NextIdlePass::OnActivity();
}

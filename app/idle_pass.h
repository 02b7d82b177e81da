// The idle pass: one call of the current scene, and the answer to the loop of when the
// next pass is needed. A pass that moved the game on (scene, step, waiting input, running
// transition) asks for another soon; a scene waiting for time names its moment; anything
// else waits for the next event or timer tick, which the loop always answers with a pass.
// Deciding from a snapshot rather than from each scene's say keeps a forgotten flag from
// stalling the game: the worst a mistake can cost is one pass too many.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Game;

// What a pass can change that the next pass may depend on.
struct SceneProgress {
  std::int32_t sceneId = 0;
  std::int32_t sceneStep = 0;
  std::int8_t clickedButtonId = 0;
  std::int32_t clickX = 0;
  std::int32_t clickY = 0;
  bool transitionRunning = false;
  bool acceptTableClicks = false;
  bool firstClickPending = false;
  std::int32_t cardsLeft = 0;
  std::int32_t openCard = 0;
  bool nameEntryOpen = false;

  static SceneProgress Of(const Game& game);
  friend bool operator==(const SceneProgress&, const SceneProgress&) = default;
};

// Calls DispatchScene once and answers when the next pass is due.
platform::NextIdlePass RunIdlePass(Game& game);

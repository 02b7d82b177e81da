// The scenes the program passes through, stored as the Game's sceneId.
#pragma once

#include <cstdint>

enum SceneId : std::int32_t {
  SceneBoot = 0,      // before the first idle pass
  ScenePresents = 1,  // the animated presents logo
  SceneTitle = 2,     // the title menu
  SceneGame = 3,      // the card game, its results and name entry
};

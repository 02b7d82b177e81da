// The scenes: each routine is a step machine on Game::sceneStep, and DispatchScene runs
// the current one.
#pragma once

class Game;

void PresentsScene(Game& game);  // scenes/presents_scene.cpp
void TitleScene(Game& game);     // scenes/title_scene.cpp
void GameScene(Game& game);      // scenes/game_scene.cpp

// Decodes the next of the title's pictures not yet decoded ahead (Game::picturesAhead), for
// a scene with time to spare before the title; false when none is left.
bool DecodeTitlePictureAhead(Game& game);  // scenes/title_scene.cpp

// Calls the routine of the current scene once; the idle pass calls it.
void DispatchScene(Game& game);

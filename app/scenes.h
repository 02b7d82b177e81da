// The scene routines DispatchScene calls: each is a step machine on Game::sceneStep.
#pragma once

class Game;

void PresentsScene(Game& game);  // frontend/presents_scene.cpp
void TitleScene(Game& game);     // frontend/title_scene.cpp
void GameScene(Game& game);      // cards/game_scene.cpp

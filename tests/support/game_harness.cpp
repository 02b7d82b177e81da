/*
 * Builds and tears down a headless program: the backend is reset first, then Game and the
 * Application referring to it are made, and released in reverse.
 */
#include "support/game_harness.h"

GameHarness::GameHarness(Artwork artwork, const std::function<void()>& beforeGame) {
  headless::Reset();
  if (artwork == Artwork::Present) directory.CopyArtwork();
  if (beforeGame) beforeGame();
  game = std::make_unique<Game>();
  application = std::make_unique<Application>(*game);
}

void GameHarness::EndProgram() {
  application.reset();
  game.reset();
}

GameHarness::~GameHarness() {
  application.reset();
  game.reset();
  headless::Reset();
}

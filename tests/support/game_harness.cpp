#include "support/game_harness.h"

GameHarness::GameHarness(Artwork artwork) {
  headless::Reset();
  if (artwork == Artwork::Present) directory.CopyArtwork();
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

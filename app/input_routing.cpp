#include "app/game.h"

// Right-button releases and keys have no effect in any scene.
void Game::OnRButtonUp(std::int32_t, std::int32_t) {}
void Game::OnKey(std::uint32_t) {}

// PLACEHOLDER until the button set and transitions land: pointer events store the pending
// table click only.
void Game::OnMouseMove(std::int32_t, std::int32_t) {}
void Game::OnLButtonDown(std::int32_t, std::int32_t) {}
void Game::OnLButtonUp(std::int32_t x, std::int32_t y) {
  if (acceptTableClicks) {
    clickX = x;
    clickY = y;
  }
}

// The Game's input handlers: what a pointer event means at this moment. While a screen
// transition runs, a left-button release cuts it short and everything else is ignored;
// otherwise the event goes to the buttons, whose changed look is repainted at once, and a
// release is also kept as the pending table click. Scenes poll the results. A touch's
// reach (platform::PointerReach) goes with each event, so a finger finds the nearest
// button or card; a mouse has none and finds exact areas.
#include "game/game.h"

namespace {

// Copies a button rectangle of the composed picture to the frame buffer and repaints it.
void RepaintArea(Game& game, const Rect& area) {
  if (area.IsEmpty()) return;
  if (game.frameBuffer != nullptr) {
    game.frameBuffer->Blit(game.backBuffer, area.left, area.top, area.Width(), area.Height(),
                           area.left, area.top);
  }
  platform::Invalidate(game.mainWindow, area);
}

// The button whose look changed, and the one the pointer went straight off, if any.
void RepaintChangedButtons(Game& game) {
  RepaintArea(game, game.buttons.VacatedRect());
  RepaintArea(game, game.buttons.ChangedRect());
}

}  // namespace

void Game::OnMouseMove(std::int32_t x, std::int32_t y) {
  if (transition.IsRunning()) return;
  if (buttons.MouseMove(x, y, backdrop, platform::PointerReach())) RepaintChangedButtons(*this);
}

void Game::OnLButtonDown(std::int32_t x, std::int32_t y) {
  if (transition.IsRunning()) return;
  if (buttons.MouseDown(x, y, backdrop, platform::PointerReach()) != 0)
    RepaintChangedButtons(*this);
}

void Game::OnLButtonUp(std::int32_t x, std::int32_t y) {
  if (transition.IsRunning()) {
    // The release that cuts a transition short belongs to it alone: it neither clicks a
    // button nor turns a card.
    if (transitionSkippable) {
      transition.Finish();
      platform::InvalidateAll(mainWindow);
    }
    return;
  }
  if (buttons.MouseUp(x, y, backdrop, platform::PointerReach()) != 0) {
    RepaintChangedButtons(*this);
    clickedButtonId = buttons.HoverId();
  }
  if (acceptTableClicks) {
    clickX = x;
    clickY = y;
    clickReach = platform::PointerReach();
  }
}

// Right-button releases and keys have no effect in any scene.
void Game::OnRButtonUp(std::int32_t, std::int32_t) {}
void Game::OnKey(std::uint32_t) {}

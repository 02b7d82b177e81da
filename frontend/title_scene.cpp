#include "app/game.h"
#include "app/scenes.h"

// PLACEHOLDER: replaced by the real scene routine.
void TitleScene(Game&) {}

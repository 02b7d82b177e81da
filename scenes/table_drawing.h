// Drawing single cards on the table during play, straight into the frame buffer: a card
// turned face up from the atlas, turned back to the back the table was laid with, or
// darkened once its pair is taken. Each changed card is repainted at once.
#pragma once

#include <cstdint>

#include "base/geometry.h"

class Game;

// Shows card `id` face up at its place on the table.
void ShowCardFace(Game& game, std::int32_t id);

// Shows the back again at a card's place (the laid-out table in the back buffer).
void ShowCardBack(Game& game, const Rect& cardRect);

// Darkens a taken card towards red: red kept, green and blue 64 lower.
void DarkenTakenCard(Game& game, std::int32_t id);

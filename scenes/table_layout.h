// The table: where each dealt card lies on the 800×600 picture and which card a click
// finds. Slot i lies in row i / 7 and column i % 7; every card covers 77 × 102 drawn
// pixels, and its clickable area is one column and one row larger (78 × 103).
#pragma once

#include <cstdint>

#include "base/geometry.h"

class Game;

// The drawn rectangle of table slot 0 to 27 (right and bottom exclusive).
Rect SlotRect(int slot);

// Clears the card map and fills the game's deck, seeded with the current calendar second.
void Deal(Game& game);

// Fills cardRects and cardMap from the dealt deck and draws each card's back (from the
// parts image in art1) into backBuffer.
void LayOutTable(Game& game);

// The card id under (x, y); 0 where no card lies and for any point off the 801 × 601 map.
std::int32_t CardAt(const Game& game, std::int32_t x, std::int32_t y);
// The card a pointer at (x, y) with this reach (platform::PointerReach) means: CardAt's,
// else (reach > 0) the card on the table whose clickable area is nearest, at most `reach`
// away (the lower id of two as near); 0 off the map or when none is in reach.
std::int32_t CardNear(const Game& game, std::int32_t x, std::int32_t y, std::int32_t reach);

// Takes a card off the table: clears its clickable area in the map, then its rectangle.
void RemoveCard(Game& game, std::int32_t id);

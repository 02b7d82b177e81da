// The four counters on the right of the table (attempts, misses, accuracy, cards left):
// their boxes, their texts, and drawing them into the frame buffer. The captions beside
// the numbers belong to the frame picture; only the numbers are drawn here.
#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"

class Game;
class Surface;

enum class Counter { Tries, Misses, Accuracy, CardsLeft };

inline constexpr Counter kAllCounters[] = {Counter::Tries, Counter::Misses, Counter::Accuracy,
                                           Counter::CardsLeft};

// Where a counter lies: its 104×45 box, and the top of its text, which ends at x 790.
struct CounterPlace {
  Rect box;
  std::int32_t textTop;
};
inline constexpr std::int32_t kCounterTextRight = 790;
inline constexpr std::int32_t kCounterFontHeight = 26;

CounterPlace PlaceOf(Counter counter);

// The counter's current text (Shift-JIS): "12回", "12回", "85％", "16枚". Accuracy is shown
// truncated toward zero.
std::string CounterText(const Game& game, Counter counter);

// Makes the counters' font current on the frame buffer.
void UseCounterFont(Game& game);

// Draws the counter's text over whatever lies in its box, right-aligned at x 790, in the
// frame buffer's current font; returns the rectangle the text covers.
Rect DrawCounterText(Game& game, Counter counter);

// The table is ready: all four counters drawn over the empty boxes, each text's rectangle
// repainted.
void ShowAllCounters(Game& game);

// Replaces a counter's number: its box restored from the back buffer, the new text drawn,
// the box repainted.
void RedrawCounter(Game& game, Counter counter);

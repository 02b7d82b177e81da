/*
 * Draws the four numbers of the table into the frame buffer and marks what changed for repainting.
 * The font has to be made current before a text is measured or drawn, as the measured width
 * decides where the text starts. The back buffer never receives the numbers here, which is what
 * lets a redraw wipe an old one.
 */
#include "scenes/counters.h"

#include "base/shift_jis.h"
#include "game/game.h"

namespace {

constexpr std::int32_t kBoxLeft = 689;
constexpr std::int32_t kBoxWidth = 104;
constexpr std::int32_t kBoxHeight = 45;

constexpr Colour kCounterColour = MakeColour(0, 0, 0);

Rect CounterBox(std::int32_t top) {
  return Rect{kBoxLeft, top, kBoxLeft + kBoxWidth, top + kBoxHeight};
}

}  // namespace

// The boxes start 110 rows apart, the last one 109, and each text starts 10 rows below the top of
// its box.
CounterPlace PlaceOf(Counter counter) {
  switch (counter) {
    case Counter::Tries:
      return {CounterBox(94), 104};
    case Counter::Misses:
      return {CounterBox(204), 214};
    case Counter::Accuracy:
      return {CounterBox(314), 324};
    case Counter::CardsLeft:
      break;
  }
  return {CounterBox(423), 433};
}

std::string CounterText(const Game& game, Counter counter) {
  static const std::string times = ShiftJis("回");
  static const std::string percent = ShiftJis("％");
  static const std::string cards = ShiftJis("枚");
  switch (counter) {
    case Counter::Tries:
      return std::to_string(game.tries) + times;
    case Counter::Misses:
      return std::to_string(game.misses) + times;
    case Counter::Accuracy:
      return std::to_string(static_cast<std::int32_t>(game.accuracy)) + percent;
    case Counter::CardsLeft:
      break;
  }
  return std::to_string(game.cardsLeft) + cards;
}

void UseCounterFont(Game& game) {
  static const std::string face = ShiftJis("ＭＳ ゴシック");
  game.frameBuffer->MakeFont(face, kCounterFontHeight);
}

Rect DrawCounterText(Game& game, Counter counter) {
  const std::string text = CounterText(game, counter);
  const TextSize size = game.frameBuffer->MeasureText(text);
  // A text measured 52 wide starts at x 738.
  const std::int32_t left = kCounterTextRight - size.cx;
  const std::int32_t top = PlaceOf(counter).textTop;
  game.frameBuffer->PutSmoothText(left, top, text, kCounterColour, kGlyphGray4);
  return Rect{left, top, kCounterTextRight, top + size.cy};
}

void ShowAllCounters(Game& game) {
  UseCounterFont(game);
  for (Counter counter : kAllCounters) {
    Rect drawn = DrawCounterText(game, counter);
    // The misses text is repainted from two rows higher up, still down to its bottom.
    if (counter == Counter::Misses) drawn.top -= 2;
    platform::Invalidate(game.mainWindow, drawn);
  }
}

void RedrawCounter(Game& game, Counter counter) {
  const Rect box = PlaceOf(counter).box;
  // Without this a shorter number would leave digits of the longer one beside it, as when 10
  // becomes 9.
  game.frameBuffer->Blit(game.backBuffer, box.left, box.top, box.Width(), box.Height(), box.left,
                         box.top);
  // The banner borrows the frame buffer's font while it types; the counters always draw
  // with their own.
  UseCounterFont(game);
  DrawCounterText(game, counter);
  // The whole box, since the wiped text may have been wider than the new one.
  platform::Invalidate(game.mainWindow, box);
}

/*
 * Plays one pending click per call: PlayPendingClick finds the card, TurnCard shows it and, when
 * it is the second of a try, takes the pair or leaves the miss face up. openCard holds the first
 * card of a try, and missRect with missFirstCard remember a miss until the next card is turned.
 * When no cards are left, EndOfPlay takes over.
 */
#include "scenes/table_play.h"

#include "base/shift_jis.h"
#include "cards/deck.h"
#include "cards/scoring.h"
#include "game/game.h"
#include "scenes/counters.h"
#include "scenes/results.h"
#include "scenes/table_drawing.h"
#include "scenes/table_layout.h"
#include "scenes/table_messages.h"

namespace {

void StartClock(Game& game) {
  static const std::string face = ShiftJis("ＭＳ ゴシック");
  game.clock.Start(game.mainWindow, face, 26, 697, 547, 69, game.frameBuffer, &game.backBuffer,
                   MakeColour(0, 0, 0), kGlyphGray4, true);
  AnnounceOnBanner(game, StartMessage());
  game.firstClickPending = false;
}

// The two cards of the last miss go face down again.
void TurnBackTheMiss(Game& game) {
  // The second card of the miss is kept as a rectangle, the first as an id.
  ShowCardBack(game, game.missRect);
  ShowCardBack(game, game.cardRects[game.missFirstCard]);
  game.missFirstCard = 0;
  game.missRect = Rect{};
}

// `left` is worked out before cardsLeft changes: with 4 cards it is 2 and the hit message shows,
// with 2 it is 0 and the cleared message shows.
void TakePair(Game& game, std::int32_t id) {
  const std::int32_t left = game.cardsLeft - 2;
  AnnounceOnBanner(game, left == 0 ? ClearedMessage() : HitMessage(left));
  DarkenTakenCard(game, id);
  DarkenTakenCard(game, game.openCard);
  // RemoveCard empties the cards' rectangles, so the darkening comes before it.
  RemoveCard(game, id);
  RemoveCard(game, game.openCard);
  game.tries += 1;
  game.cardsLeft -= 2;
  game.accuracy = AccuracyPercent(game.tries, game.misses);
  RedrawCounter(game, Counter::Tries);
  RedrawCounter(game, Counter::CardsLeft);
  RedrawCounter(game, Counter::Accuracy);
}

void LeaveMissFaceUp(Game& game, std::int32_t id) {
  AnnounceOnBanner(game, MissMessage(), kMissMessagePeriod);
  game.missRect = game.cardRects[id];
  game.missFirstCard = game.openCard;
  game.tries += 1;
  game.misses += 1;
  game.accuracy = AccuracyPercent(game.tries, game.misses);
  RedrawCounter(game, Counter::Tries);
  RedrawCounter(game, Counter::Misses);
  RedrawCounter(game, Counter::Accuracy);
}

// A click that found card `id`. False when it must stay pending: the card is the open one.
bool TurnCard(Game& game, std::int32_t id) {
  if (game.firstClickPending) StartClock(game);
  // openCard is 0 when no card is open, so the caller must not pass id 0.
  if (id == game.openCard) return false;
  // Done before the new card is shown, because that card may be one of the two being turned back.
  if (!game.missRect.IsZero()) TurnBackTheMiss(game);
  ShowCardFace(game, id);
  if (game.openCard == 0) {
    game.openCard = id;
    return true;
  }
  if (PairKey(id) == PairKey(game.openCard)) {
    TakePair(game, id);
  } else {
    LeaveMissFaceUp(game, id);
  }
  // Cleared only now, as both outcomes above still read it.
  game.openCard = 0;
  return true;
}

}  // namespace

void PlayPendingClick(Game& game) {
  // (0, 0) stands for no pending click.
  if (game.clickX == 0 && game.clickY == 0) return;
  const std::int32_t id = CardNear(game, game.clickX, game.clickY, game.clickReach);
  // A click that finds no card is used up without effect.
  if (id != 0 && !TurnCard(game, id)) return;
  game.clickX = 0;
  game.clickY = 0;
  if (game.cardsLeft > 0) return;
  EndOfPlay(game);
}

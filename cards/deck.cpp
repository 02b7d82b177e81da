/*
 * Maps card ids to faces and pair keys by range, and deals by drawing ids until each lies in one
 * slot.
 */
#include "cards/deck.h"

#include <algorithm>

namespace {

constexpr std::int32_t kSuitsPerColour = 13;
constexpr std::int32_t kRedSuit = 2;
constexpr std::int32_t kJokerSuit = 4;
constexpr std::int32_t kFirstJoker = 27;

bool IsCardId(std::int32_t id) { return id >= 1 && id <= kCardCount; }

}  // namespace

SuitAndRank CardFace(std::int32_t id) {
  if (!IsCardId(id)) return {};
  if (id <= kSuitsPerColour) return {0, id};
  if (id < kFirstJoker) return {kRedSuit, id - kSuitsPerColour};
  return {kJokerSuit, id - kFirstJoker};
}

std::int32_t PairKey(std::int32_t id) {
  if (!IsCardId(id)) return 0;
  // Red 20 gives 7, like black 7; ranks end at 13, so 27 stays unique to the jokers.
  if (id < kFirstJoker) return id <= kSuitsPerColour ? id : id - kSuitsPerColour;
  return kFirstJoker;
}

std::array<std::int32_t, kCardCount> DealOrder(std::int64_t seed) {
  DealRandom random(seed);
  std::array<std::int32_t, kCardCount> deck{};
  bool placed[kCardCount + 1] = {};
  for (int slot = 0; slot < kCardCount;) {
    const std::int32_t id = random.Next() % kCardCount + 1;
    // A repeated id uses up a draw but no slot, so later cards depend on it.
    if (placed[id]) continue;
    placed[id] = true;
    deck[slot++] = id;
  }
  return deck;
}

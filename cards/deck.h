// The 28 cards of a game and their shuffle. Card ids are 1 to 28 (0 is no card): ids 1 to
// 13 are the black suit's ranks, 14 to 26 the red suit's, 27 and 28 the two jokers. Two
// cards are a pair when their PairKeys match: a black and a red card of one rank, or the
// two jokers.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kCardCount = 28;

// A face of the card atlas: suit and rank (jokers are suit 4, ranks 0 and 1).
struct SuitAndRank {
  std::int32_t suit = -1;
  std::int32_t rank = -1;
  friend constexpr bool operator==(const SuitAndRank&, const SuitAndRank&) = default;
};

// The face of card `id`; suit and rank -1 for an id outside 1 to 28.
SuitAndRank CardFace(std::int32_t id);

// Equal for the two cards of a pair; 0 for an id outside 1 to 28.
std::int32_t PairKey(std::int32_t id);

// The shuffle's generator: a 32-bit linear congruential generator (state × 214013 +
// 2531011) whose draws are bits 16 to 30 of the state, 0 to 32767. Seeded with the
// calendar second, so one second always deals the same table.
class DealRandom {
 public:
  explicit DealRandom(std::int64_t seed) : state(static_cast<std::uint32_t>(seed)) {}
  std::int32_t Next() {
    state = state * 214013u + 2531011u;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state;
};

// The card id in each table slot (slot 0 first) for a seed: each draw v proposes the id
// (v mod 28) + 1, which takes the next free slot unless it already lies on the table.
std::array<std::int32_t, kCardCount> DealOrder(std::int64_t seed);

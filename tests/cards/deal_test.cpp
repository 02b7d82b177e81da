// The cards, the pair rule and the shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "cards/deck.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "scenes/table_layout.h"
#include "support/temp_directory.h"

namespace {

// Checks the card ids, the seeded shuffle and the deal onto a Game. Ids 1 to 28 give a face and a
// pair key; DealRandom turns a seed into draws, DealOrder turns the draws into distinct ids, and
// Deal takes its seed from the calendar seconds. The repeatability test therefore sets the
// headless clock before dealing and compares the game's deck with DealOrder for that second.
TEST(Cards, FacesAndPairKeys) {
  const struct {
    std::int32_t id;
    SuitAndRank face;
    std::int32_t pairKey;
  } cases[] = {
      {1, {0, 1}, 1},   {7, {0, 7}, 7},    {13, {0, 13}, 13}, {14, {2, 1}, 1},
      {20, {2, 7}, 7},  {26, {2, 13}, 13}, {27, {4, 0}, 27},  {28, {4, 1}, 27},
      {0, {-1, -1}, 0}, {29, {-1, -1}, 0}, {-3, {-1, -1}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardFace(c.id), c.face) << c.id;
    EXPECT_EQ(PairKey(c.id), c.pairKey) << c.id;
  }
  // Fourteen pairs: every key is shared by exactly two cards.
  for (std::int32_t id = 1; id <= kCardCount; ++id) {
    int partners = 0;
    for (std::int32_t other = 1; other <= kCardCount; ++other) {
      // A true comparison adds 1. The card itself is left out, so id 7 finds only 20, and 27 and
      // 28 find each other.
      partners += other != id && PairKey(other) == PairKey(id);
    }
    EXPECT_EQ(partners, 1) << id;
  }
}

TEST(DealRandomTest, FirstDrawsForKnownSeeds) {
  // state = state × 214013 + 2531011; draw = (state >> 16) & 0x7FFF.
  DealRandom one(1);
  for (std::int32_t expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(one.Next(), expected);
  DealRandom zero(0);
  for (std::int32_t expected : {38, 7719, 21238, 2437}) EXPECT_EQ(zero.Next(), expected);
  // The seed is the time value modulo 2^32.
  DealRandom wrapped((std::int64_t(1) << 32) + 1);
  EXPECT_EQ(wrapped.Next(), 41);
}

TEST(DealOrderTest, FollowsTheDrawsAndSkipsIdsAlreadyDealt) {
  // Seed 1 draws 41, 18467, 6334, 26500, 19169: ids 14, 16, 7, 13, 18.
  const auto deck = DealOrder(1);
  // An id is draw % 28 + 1: 41 gives 13 + 1 = 14, 18467 gives 15 + 1 = 16.
  const std::int32_t start[] = {14, 16, 7, 13, 18};
  EXPECT_TRUE(std::equal(std::begin(start), std::end(start), deck.begin()));

  // Replaying the generator by hand for another seed gives the same order.
  const std::int64_t seed = 1700000000;
  DealRandom random(seed);
  std::vector<std::int32_t> expected;
  while (expected.size() < kCardCount) {
    const std::int32_t id = random.Next() % kCardCount + 1;
    // A repeated id is dropped but its draw stays spent, so filling the deck may take more than 28
    // draws.
    if (std::find(expected.begin(), expected.end(), id) == expected.end()) expected.push_back(id);
  }
  const auto dealt = DealOrder(seed);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), dealt.begin()));
}

TEST(DealOrderTest, IsAPermutationOfAllCards) {
  // 4294967295 and -1 are the same seed modulo 2^32, reached from either sign.
  for (std::int64_t seed : {0LL, 1LL, 42LL, 1700000000LL, 4294967295LL, -1LL}) {
    auto deck = DealOrder(seed);
    std::sort(deck.begin(), deck.end());
    for (int i = 0; i < kCardCount; ++i) ASSERT_EQ(deck[i], i + 1) << "seed " << seed;
  }
}

class DealOnTheGame : public ::testing::Test {
 protected:
  DealOnTheGame() {
    headless::Reset();
    game = std::make_unique<Game>();
  }
  // Ends the game explicitly while the directory member still exists and before the headless state
  // is reset.
  ~DealOnTheGame() override {
    game.reset();
    headless::Reset();
  }
  std::vector<std::int32_t> Deck() const { return {std::begin(game->deck), std::end(game->deck)}; }

  TempDirectory directory;  // the Game writes its ranking here at the end
  std::unique_ptr<Game> game;
};

TEST_F(DealOnTheGame, OneSecondAlwaysDealsTheSameTable) {
  headless::SetCalendarSeconds(1700000000);
  Deal(*game);
  const std::vector<std::int32_t> first = Deck();
  const auto expected = DealOrder(1700000000);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));

  // The clock has not moved, so a generator carried on from the first deal would show here as a
  // different order.
  Deal(*game);
  EXPECT_EQ(Deck(), first);

  headless::SetCalendarSeconds(1700000001);
  Deal(*game);
  EXPECT_NE(Deck(), first);
}

TEST_F(DealOnTheGame, DealingClearsTheCardMap) {
  // Marks one entry near the start and one far out, so a partial clear is noticed.
  game->cardMap[24][18] = 5;
  game->cardMap[600][800] = 9;
  Deal(*game);
  EXPECT_EQ(game->cardMap[24][18], 0);
  EXPECT_EQ(game->cardMap[600][800], 0);
}

}  // namespace

// The arithmetic of a cleared table: accuracy, points and their truncated values.
#include "cards/scoring.h"

#include <gtest/gtest.h>

namespace {

// Checks ScoreGame and AccuracyPercent against hand-worked results. Accuracy is the share of tries
// that did not miss, in percent, and points are accuracy × 1000 / seconds; the whole values drop
// the fraction. For 3 tries, 1 miss and 10 seconds, 66.67 percent gives 6666 points.
struct Case {
  const char* name;
  std::int32_t tries, misses, seconds;
  std::int32_t wholeAccuracy, wholePoints;
};

TEST(Scoring, TruncatedAccuracyAndPoints) {
  const Case cases[] = {
      {"no miss in 60 s", 14, 0, 60, 100, 1666},
      {"14 misses of 28 in 100 s", 28, 14, 100, 50, 500},
      // 1/20 × 100 is not exact in binary; the float accuracy is 95, and so are its points.
      {"one miss in 20 tries", 20, 1, 19, 95, 5000},
      {"one miss in 3 tries", 3, 1, 10, 66, 6666},
      {"all but the hits missed", 100, 86, 300, 14, 46},
      {"one second", 14, 0, 1, 100, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Score score = ScoreGame(c.tries, c.misses, c.seconds);
    EXPECT_EQ(score.wholeAccuracy, c.wholeAccuracy);
    EXPECT_EQ(score.wholePoints, c.wholePoints);
  }
}

TEST(Scoring, KeepsTheFloatValuesBeforeTruncation) {
  const Score score = ScoreGame(14, 0, 60);
  EXPECT_FLOAT_EQ(score.accuracy, 100.0f);
  EXPECT_FLOAT_EQ(score.points, 1666.6667f);
}

TEST(Scoring, ZeroSecondsCountsAsOneSecond) {
  // A time below one second is raised to 1, which avoids dividing by zero and negative points: 50
  // × 1000 / 1 = 50000.
  for (std::int32_t seconds : {0, -1}) {
    SCOPED_TRACE(seconds);
    const Score zero = ScoreGame(28, 14, seconds);
    const Score one = ScoreGame(28, 14, 1);
    EXPECT_EQ(zero.wholePoints, 50000);
    EXPECT_EQ(zero.wholePoints, one.wholePoints);
    EXPECT_FLOAT_EQ(zero.points, one.points);
  }
}

TEST(Scoring, AccuracyBeforeAnyAttemptIsFull) {
  // With no tries there is nothing to divide by, so the result is fixed at 100.
  EXPECT_FLOAT_EQ(AccuracyPercent(0, 0), 100.0f);
  EXPECT_FLOAT_EQ(AccuracyPercent(4, 3), 25.0f);
  EXPECT_FLOAT_EQ(AccuracyPercent(1, 1), 0.0f);
}

}  // namespace

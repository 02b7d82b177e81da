/*
 * Turns tries, misses and clear time into accuracy and points, both rounded to float before being
 * truncated to whole numbers.
 */
#include "cards/scoring.h"

#include <algorithm>

float AccuracyPercent(std::int32_t tries, std::int32_t misses) {
  if (tries <= 0) return 100.0f;
  // Rounded to float before anything truncates it: 1 miss in 20 tries is 95, not 94.999….
  return static_cast<float>(100.0 - static_cast<double>(misses) / tries * 100.0);
}

Score ScoreGame(std::int32_t tries, std::int32_t misses, std::int32_t clearSeconds) {
  Score score;
  score.accuracy = AccuracyPercent(tries, misses);
  const std::int32_t seconds = std::max<std::int32_t>(clearSeconds, 1);
  // Uses the accuracy with its fraction, not the truncated one: 95 percent in 50 seconds gives 95
  // / 50 × 1000 = 1900.
  score.points = static_cast<float>(static_cast<double>(score.accuracy) / seconds * 1000.0);
  score.wholeAccuracy = static_cast<std::int32_t>(score.accuracy);
  score.wholePoints = static_cast<std::int32_t>(score.points);
  return score;
}

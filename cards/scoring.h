// Scoring of a cleared table: the accuracy of the attempts and the points that the ranking
// orders by. Kept apart from the result steps so the arithmetic can be checked on its own.
#pragma once

#include <cstdint>

struct Score {
  float accuracy = 0.0f;           // percent of attempts that were hits
  float points = 0.0f;             // accuracy per second, times 1000
  std::int32_t wholeAccuracy = 0;  // accuracy truncated toward zero
  std::int32_t wholePoints = 0;    // points truncated toward zero: what ranks and is stored
};

// Accuracy as the counters show it: 100 − misses / tries × 100, held as a 32-bit float.
// Before the first attempt (tries 0) there is no miss to count and the accuracy is 100.
float AccuracyPercent(std::int32_t tries, std::int32_t misses);

// The score of a game cleared after `clearSeconds` whole seconds of the clock.
// A table cleared while the clock still reads 0 counts as cleared in one second: the points
// are those of a one-second clear, so no division by zero (and no infinity or NaN turned
// into an integer) ever reaches the screen or the record file.
Score ScoreGame(std::int32_t tries, std::int32_t misses, std::int32_t clearSeconds);

// One place of the top-five ranking: who reached it and with what result. Names are
// Shift-JIS bytes, NUL-terminated inside their 20 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kRankingPlaces = 5;
inline constexpr std::size_t kRankingNameSize = 20;  // with the terminating NUL
inline constexpr std::size_t kRankingNameLimit = kRankingNameSize - 1;

struct RankingEntry {
  char name[kRankingNameSize] = {};
  std::int32_t points = 0;
  std::int32_t clearSeconds = 0;
  std::int32_t accuracy = 0;  // percent
};

// Index 0 holds rank 1.
using RankingEntries = std::array<RankingEntry, kRankingPlaces>;

// The yardstick of every benchmark here: one memcpy of a picture's whole pixel memory.
// Costs are reported as ratios to it, measured in the same run, so they compare across
// machines.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/surface.h"

// Seconds for one memcpy of the picture's pixel memory: the median of many runs.
inline double MemcpyMedianSeconds(const Surface& picture) {
  using Clock = std::chrono::steady_clock;
  const std::size_t bytes = static_cast<std::size_t>(picture.Stride()) * picture.Height();
  std::vector<std::uint8_t> to(bytes);
  std::vector<double> runs;
  for (int i = 0; i < 301; ++i) {
    const auto start = Clock::now();
    std::memcpy(to.data(), picture.Pixels(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  return runs[runs.size() / 2];
}

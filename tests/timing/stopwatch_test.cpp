// The stopwatch on the headless clock, including a clock that wraps past 2^32 between the
// start and the reading.
#include "timing/stopwatch.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/headless/headless.h"

namespace {

TEST(Stopwatch, ElapsedCountsFromStartAcrossAClockWrap) {
  const std::uint32_t starts[] = {1000, 0xFFFFFFFFu - 200, 0xFFFFFFFFu};
  for (std::uint32_t start : starts) {
    SCOPED_TRACE(start);
    headless::Reset(start);
    Stopwatch stopwatch;
    EXPECT_EQ(stopwatch.startTick, 0u);
    stopwatch.Start();
    EXPECT_EQ(stopwatch.startTick, start);
    EXPECT_EQ(stopwatch.Elapsed(), 0u);
    headless::Advance(500);
    EXPECT_EQ(stopwatch.Elapsed(), 500u);
    headless::Advance(250);
    EXPECT_EQ(stopwatch.Elapsed(), 750u);
  }
  headless::Reset();
}

}  // namespace

/*
 * Times an interval by subtracting the tick saved at Start.
 */
#include "timing/stopwatch.h"

#include "platform/platform.h"

void Stopwatch::Start() { startTick = platform::MillisecondClock(); }

std::uint32_t Stopwatch::Elapsed() const { return platform::MillisecondClock() - startTick; }

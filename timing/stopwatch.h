// Stopwatch: elapsed milliseconds since Start on the platform's millisecond clock. The
// presents scene times its opening white pause with it.
#pragma once

#include <cstdint>

class Stopwatch {
 public:
  void Start();
  // Milliseconds since Start, in unsigned 32-bit arithmetic so that a wrap of the clock in
  // between still gives the right difference.
  std::uint32_t Elapsed() const;
  // The clock reading at which Elapsed reaches `milliseconds`: what a scene waiting on the
  // stopwatch names as the time of its next pass.
  std::uint32_t ClockWhenElapsed(std::uint32_t milliseconds) const {
    return startTick + milliseconds;
  }

  std::uint32_t startTick = 0;  // clock reading at Start; 0 before
};

// The idle pass's gate, the same in every backend: scenes never run while a message box is
// open (the box's end asks again) nor once the main window or the sink is gone; otherwise
// the IdleSchedule says when. The backend only describes its state and wakes when told.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/common/idle_schedule.h"
#include "platform/platform.h"

namespace platform {

// What the backend's loop knows when it asks for a pass.
struct PassGate {
  bool messageBoxOpen = false;
  bool windowExists = false;
  EventSink* sink = nullptr;

  bool Open() const { return !messageBoxOpen && windowExists && sink != nullptr; }
};

// Milliseconds from `now` (MillisecondClock) until a pass may run (0: now); nullopt while
// the gate is shut or no pass is wanted until the next event or tick.
std::optional<std::uint32_t> PassDelay(const IdleSchedule& schedule, const PassGate& gate,
                                       std::uint32_t now);

// Runs the sink's idle pass when one may run at `now`, and tells the schedule; returns the
// pass's answer, nullopt when none ran.
std::optional<NextIdlePass> RunPassIfDue(IdleSchedule& schedule, const PassGate& gate,
                                         std::uint32_t now);

}  // namespace platform

// TimerTable: the repeating timers of a backend (StartRepeatingTimer in platform.h), kept
// the same way by every backend. The backend supplies only its clock and its wake-up: it
// sleeps until NextDue and then hands the time it woke at to RunDue.
//
// Times are microseconds on the backend's monotonic clock. Tick k of a timer is due at
// start + k × interval, however late the ticks before it ran, so timers never drift; ticks
// missed while the loop was busy are not replayed in a burst: after a late tick, the next
// is the first one still ahead. A receiver may stop or start any timer from its tick,
// itself included, and may run the loop again (a message box's own loop) before it returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/platform.h"

namespace platform {

class TimerTable {
 public:
  // Starts a timer at `now` whose tick k is due at now + k × interval; returns its id, never
  // 0, or 0 for a zero interval.
  std::uint32_t Start(std::uint32_t intervalMs, TickReceiver& receiver, std::int64_t now);
  // False when no such timer runs.
  bool Stop(std::uint32_t timerId);

  // When the earliest tick is due (possibly already past); nullopt while no timer runs, and
  // the loop needs no wake-up for ticks.
  std::optional<std::int64_t> NextDue() const;
  // Delivers the tick of the first started timer that is due at `now`; false when none is.
  bool RunNextDue(std::int64_t now);
  // Delivers the tick of every timer due at `now`, each once, in the order they were
  // started; returns how many ticks ran.
  std::size_t RunDue(std::int64_t now);

  struct Running {
    std::uint32_t id;
    std::uint32_t intervalMs;
  };
  std::vector<Running> RunningTimers() const;

 private:
  struct Timer {
    std::int64_t start;
    std::int64_t interval;
    std::int64_t ticksDone;
    std::uint32_t intervalMs;
    TickReceiver* receiver;
    std::int64_t NextDue() const { return start + (ticksDone + 1) * interval; }
  };

  std::map<std::uint32_t, Timer> timers;  // by id: ids grow, so this is the starting order
  std::uint32_t nextId = 1;
};

}  // namespace platform

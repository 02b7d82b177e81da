#include "platform/common/timer_table.h"

#include <algorithm>

namespace platform {

namespace {

constexpr std::int64_t kMicrosecondsPerMillisecond = 1000;

}  // namespace

std::uint32_t TimerTable::Start(std::uint32_t intervalMs, TickReceiver& receiver,
                                std::int64_t now) {
  if (intervalMs == 0) return 0;
  const std::uint32_t id = nextId++;
  if (nextId == 0) nextId = 1;  // 0 means "no timer" to every caller
  timers[id] =
      Timer{now, std::int64_t(intervalMs) * kMicrosecondsPerMillisecond, 0, intervalMs, &receiver};
  return id;
}

bool TimerTable::Stop(std::uint32_t timerId) { return timers.erase(timerId) != 0; }

std::optional<std::int64_t> TimerTable::NextDue() const {
  std::optional<std::int64_t> next;
  for (const auto& [id, timer] : timers) {
    if (!next || timer.NextDue() < *next) next = timer.NextDue();
  }
  return next;
}

bool TimerTable::RunNextDue(std::int64_t now) {
  auto due = std::find_if(timers.begin(), timers.end(),
                          [now](const auto& entry) { return entry.second.NextDue() <= now; });
  if (due == timers.end()) return false;
  const std::uint32_t id = due->first;
  Timer& timer = due->second;
  // The timer moves on before its receiver runs: the receiver may stop it (the entry is
  // gone when it returns) or run the loop again, which must not see this tick still due.
  const std::int64_t ticksPassed = (now - timer.start) / timer.interval;
  timer.ticksDone = std::max(timer.ticksDone + 1, ticksPassed);
  TickReceiver* receiver = timer.receiver;
  receiver->OnPlatformTick(id);
  return true;
}

std::size_t TimerTable::RunDue(std::int64_t now) {
  // Each tick leaves its timer's next one ahead of `now`, and a timer started meanwhile
  // counts from a later clock, so every timer ticks at most once here.
  std::size_t ticks = 0;
  while (RunNextDue(now)) ++ticks;
  return ticks;
}

std::vector<TimerTable::Running> TimerTable::RunningTimers() const {
  std::vector<Running> running;
  for (const auto& [id, timer] : timers) running.push_back({id, timer.intervalMs});
  return running;
}

}  // namespace platform

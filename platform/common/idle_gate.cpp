/*
 * Lets the gate overrule the schedule, and tells the schedule before and after each idle pass.
 */
#include "platform/common/idle_gate.h"

namespace platform {

std::optional<std::uint32_t> PassDelay(const IdleSchedule& schedule, const PassGate& gate,
                                       std::uint32_t now) {
  if (!gate.Open()) return std::nullopt;
  return schedule.DelayFrom(now);
}

std::optional<NextIdlePass> RunPassIfDue(IdleSchedule& schedule, const PassGate& gate,
                                         std::uint32_t now) {
  // An empty optional also compares unequal to 0, so a shut gate returns here too.
  if (PassDelay(schedule, gate, now) != 0u) return std::nullopt;
  schedule.PassStarting(now);
  const NextIdlePass answer = gate.sink->OnIdle();
  schedule.PassEnded(answer);
  return answer;
}

}  // namespace platform

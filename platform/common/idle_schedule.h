// IdleSchedule: when the next idle pass is due, kept the same way by every backend. It
// follows the rule of NextIdlePass (platform.h): the answer of the latest pass, re-armed
// by every event and timer tick, never closer than 10 ms to the pass before.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace platform {

class IdleSchedule {
 public:
  // Passes are at least this far apart: scenes advance at most about 100 times a second.
  static constexpr std::uint32_t kMinimumGapMs = 10;

  // An event was delivered to the sink or a timer ticked: a pass is wanted again.
  void NoteActivity() { activity = true; }
  // A pass begins at `now` (MillisecondClock); what it answers is handed to PassEnded.
  // Activity during the pass (a tick while it shows a message box) still counts afterwards.
  void PassStarting(std::uint32_t now);
  void PassEnded(NextIdlePass answer);

  // Milliseconds from `now` until the next pass is due (0: due now); nullopt while no pass
  // is wanted until the next event or tick.
  std::optional<std::uint32_t> DelayFrom(std::uint32_t now) const;

 private:
  bool activity = true;  // the loop's first pass is due at once
  NextIdlePass lastAnswer = NextIdlePass::OnActivity();
  bool passed = false;
  std::uint32_t lastPass = 0;
};

}  // namespace platform

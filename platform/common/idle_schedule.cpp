#include "platform/common/idle_schedule.h"

#include <algorithm>

namespace platform {

namespace {

// How long from `now` until `time` on the wrapping millisecond clock; 0 when it is past.
std::uint32_t Until(std::uint32_t now, std::uint32_t time) {
  const auto ahead = static_cast<std::int32_t>(time - now);
  return ahead > 0 ? static_cast<std::uint32_t>(ahead) : 0;
}

}  // namespace

void IdleSchedule::PassStarting(std::uint32_t now) {
  activity = false;
  passed = true;
  lastPass = now;
}

void IdleSchedule::PassEnded(NextIdlePass answer) { lastAnswer = answer; }

std::optional<std::uint32_t> IdleSchedule::DelayFrom(std::uint32_t now) const {
  const std::uint32_t gap = passed ? Until(now, lastPass + kMinimumGapMs) : 0;
  if (activity || lastAnswer.when == NextIdlePass::When::Soon) return gap;
  if (lastAnswer.when == NextIdlePass::When::AtTime) {
    return std::max(gap, Until(now, lastAnswer.time));
  }
  return std::nullopt;
}

}  // namespace platform

// Timed cross-fades: the blend level follows the clock rather than the tick count, so the
// fade lasts 2000 ms however irregularly the ticks come. The result goes to a separate
// output surface; the source and destination are only read.
#include <algorithm>

#include "effects/transition_kinds.h"
#include "gfx/surface.h"

StepResult TimedCrossFadeStep(TransitionState& state, bool back, bool packedBlend,
                              std::uint32_t elapsedMs) {
  if (state.output == nullptr) return StepResult{};
  // 64-bit: a stalled tick may report a long elapsed time.
  const std::int64_t elapsed = elapsedMs;
  const std::int64_t duration = kTimedCrossFadeMs;
  // The plain blend's full weight is 255, the packed blend's 256.
  const std::int64_t fullWeight = packedBlend ? 256 : 255;

  std::int64_t level = 0;
  bool complete = false;
  if (!back) {
    level = elapsed * 256 / duration;
    if (level > 255) {
      level = fullWeight;
      complete = true;
    }
  } else {
    level = (duration - elapsed) * 256 / duration;
    if (level < 1) {
      level = 0;
      complete = true;
    }
    level = std::min(level, fullWeight);
  }

  const auto weight = static_cast<std::int32_t>(level);
  if (packedBlend) {
    state.output->CopyBlendedMmx(*state.source, *state.destination, weight);
  } else {
    state.output->CopyBlended(*state.source, *state.destination, weight);
  }
  return StepResult{complete, StepResult::Repaint::Whole, {}};
}

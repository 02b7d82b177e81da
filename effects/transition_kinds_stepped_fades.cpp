// Stepped fades: a whole-picture blend per step at an evenly rising (or falling) level.
// The cross-fades blend from what the previous step left, so each step closes level/255
// of the remaining difference and the last step, at full weight, reaches the source.
#include "effects/transition_kinds.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kDefaultSteps = 8;

}  // namespace

StepResult SteppedFadeStep(TransitionState& state, TransitionKind kind, bool packedBlend) {
  Surface& destination = *state.destination;
  const Surface& source = *state.source;
  const std::int32_t n = state.steps > 0 ? state.steps : kDefaultSteps;

  switch (kind) {
    case TransitionKind::FadeFromBlack:
      destination.CopyFaded(source, (state.step + 1) * 255 / n);
      break;
    case TransitionKind::FadeToBlack:
      destination.CopyFaded(source, (n - 1 - state.step) * 256 / n);
      break;
    case TransitionKind::CrossFadeMmx:
      if (packedBlend) {
        destination.CopyBlendedMmx(destination, source, (state.step + 1) * 255 / n);
        break;
      }
      [[fallthrough]];  // without the packed blend it is exactly the plain cross-fade
    case TransitionKind::CrossFade:
      destination.CopyBlended(destination, source, (state.step + 1) * 255 / n);
      break;
    default:
      return StepResult{true, StepResult::Repaint::Nothing, {}};
  }
  state.step += 1;
  return StepResult{state.step >= n, StepResult::Repaint::Whole, {}};
}

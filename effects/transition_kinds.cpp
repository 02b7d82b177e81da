/*
 * Turns a kind into a call of its family's step routine, translating the variant into the flags
 * that routine takes: covering or revealing, forward or back, plain or packed. Nothing is kept
 * here. The stepped families count their progress in the caller's TransitionState, while the timed
 * ones work it out from elapsedMs.
 */
#include "effects/transition_kinds.h"

StepResult RunTransitionStep(TransitionKind kind, TransitionState& state, bool packedBlend,
                             std::uint32_t elapsedMs) {
  switch (kind) {
    case TransitionKind::InterlaceReveal:
      return InterlaceStep(state, false);
    case TransitionKind::InterlaceBlackout:
      return InterlaceStep(state, true);
    case TransitionKind::BandReveal:
      return BandStep(state, false);
    case TransitionKind::BandBlackout:
      return BandStep(state, true);
    // These share one routine that receives the kind itself, since both the blend and the level
    // formula depend on it.
    case TransitionKind::FadeFromBlack:
    case TransitionKind::CrossFade:
    case TransitionKind::CrossFadeMmx:
    case TransitionKind::FadeToBlack:
      return SteppedFadeStep(state, kind, packedBlend);
    case TransitionKind::TimedCrossFade:
      return TimedCrossFadeStep(state, false, false, elapsedMs);
    case TransitionKind::TimedCrossFadeBack:
      return TimedCrossFadeStep(state, true, false, elapsedMs);
    case TransitionKind::TimedCrossFadeMmx:
      // The check belongs here because TimedCrossFadeStep calls the packed blend whenever its flag
      // is set, without asking again.
      if (!packedBlend) return StepResult{true, StepResult::Repaint::Nothing, {}};
      return TimedCrossFadeStep(state, false, true, elapsedMs);
    case TransitionKind::TimedCrossFadeBackMmx:
      if (!packedBlend) return StepResult{true, StepResult::Repaint::Nothing, {}};
      return TimedCrossFadeStep(state, true, true, elapsedMs);
    case TransitionKind::ClockReveal:
      return ClockWedgeStep(state, false);
    case TransitionKind::ClockBlackout:
      return ClockWedgeStep(state, true);
    case TransitionKind::StarReveal:
      return StarGridStep(state, false);
    case TransitionKind::StarBlackout:
      return StarGridStep(state, true);
    case TransitionKind::ZoomIn:
      return ZoomStep(state, false);
    case TransitionKind::ZoomOutBlackout:
      return ZoomStep(state, true);
    case TransitionKind::None:
      break;
  }
  // Also reached by a number cast to the enum that has no case, such as 17.
  return StepResult{true, StepResult::Repaint::Nothing, {}};
}

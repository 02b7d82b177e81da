// The numbered effects a ScreenTransition can run. The numbers are the ones callers pass
// and the ones the engine refuses outside this list (there are no kinds 17 and 18).
#pragma once

#include <cstdint>

enum class TransitionKind : std::int32_t {
  None = 0,
  InterlaceReveal = 1,         // every 16th row, one more row offset per step
  InterlaceBlackout = 2,       // the same with black rows
  BandReveal = 3,              // 4-row strips in 32-row bands, bands one step apart
  BandBlackout = 4,            // the same with black strips
  FadeFromBlack = 5,           // the source brightened from dark to full
  CrossFade = 6,               // the destination blended toward the source
  CrossFadeMmx = 7,            // as CrossFade, with the packed blend when the processor has it
  FadeToBlack = 8,             // the source darkened down to black
  TimedCrossFade = 9,          // output blended from source to destination over 2000 ms
  TimedCrossFadeBack = 10,     // output blended from destination back to source over 2000 ms
  ClockReveal = 11,            // the source uncovered in 16 clockwise wedges
  ClockBlackout = 12,          // black in 16 clockwise wedges
  StarReveal = 13,             // the source uncovered through growing stars, column by column
  StarBlackout = 14,           // black stars, column by column
  ZoomIn = 15,                 // the source zoomed up from the centre
  ZoomOutBlackout = 16,        // the source shrunk toward the centre over black
  TimedCrossFadeMmx = 19,      // as TimedCrossFade with the packed blend
  TimedCrossFadeBackMmx = 20,  // as TimedCrossFadeBack with the packed blend
};

// Whether a transition of this kind can be started.
constexpr bool IsKnownTransitionKind(TransitionKind kind) {
  auto value = static_cast<std::int32_t>(kind);
  return (value >= 1 && value <= 16) || value == 19 || value == 20;
}

// Kinds that end on black: finishing one early runs its remaining steps so that the
// picture ends exactly as a full run would leave it.
constexpr bool IsCoveringKind(TransitionKind kind) {
  switch (kind) {
    case TransitionKind::InterlaceBlackout:
    case TransitionKind::BandBlackout:
    case TransitionKind::FadeToBlack:
    case TransitionKind::ClockBlackout:
    case TransitionKind::StarBlackout:
    case TransitionKind::ZoomOutBlackout:
      return true;
    default:
      return false;
  }
}

// Kinds that follow the millisecond clock and draw into a separate output surface.
constexpr bool IsTimedKind(TransitionKind kind) {
  return kind == TransitionKind::TimedCrossFade || kind == TransitionKind::TimedCrossFadeBack ||
         kind == TransitionKind::TimedCrossFadeMmx || kind == TransitionKind::TimedCrossFadeBackMmx;
}

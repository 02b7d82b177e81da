// The step routines of the transition kinds, one family per file. Each call draws one step
// of its effect into the destination (or the output), advances the step counter and says
// whether the effect is complete and which part of the window must be repainted to show it.
// ScreenTransition calls them from its ticks and from Finish; the benchmark calls them
// directly.
#pragma once

#include <array>
#include <cstdint>

#include "base/geometry.h"
#include "effects/transition_kind.h"
#include "gfx/polygon_region.h"

class Surface;

// The running transition's fields that a step routine reads and writes. The source and
// the output have the destination's size.
struct TransitionState {
  std::int32_t steps = 0;  // step count of the stepped fades; 0 (or less) means 8
  std::int32_t step = 0;   // step counter, 0 at the start
  const Surface* source = nullptr;
  Surface* destination = nullptr;
  Surface* output = nullptr;  // the timed cross-fades draw here
};

// What one step did.
struct StepResult {
  enum class Repaint { Nothing, Area, Whole };
  bool complete = false;
  Repaint repaint = Repaint::Nothing;
  Rect area{};  // the changed rectangle when repaint is Area
};

// One step of `kind`. `packedBlend` chooses the packed blends for the kinds that have
// them (kind 7 falls back to kind 6's blend without it; kinds 19 and 20 complete at once,
// drawing nothing). `elapsedMs` is the time since the start, read only by the timed kinds.
// A kind that is not known does nothing and reports completion.
StepResult RunTransitionStep(TransitionKind kind, TransitionState& state, bool packedBlend,
                             std::uint32_t elapsedMs);

// The families. `blackout` selects the covering member (black instead of the source).
StepResult InterlaceStep(TransitionState& state, bool blackout);
StepResult BandStep(TransitionState& state, bool blackout);
StepResult SteppedFadeStep(TransitionState& state, TransitionKind kind, bool packedBlend);
StepResult TimedCrossFadeStep(TransitionState& state, bool back, bool packedBlend,
                              std::uint32_t elapsedMs);
StepResult ClockWedgeStep(TransitionState& state, bool blackout);
StepResult StarGridStep(TransitionState& state, bool blackout);
StepResult ZoomStep(TransitionState& state, bool blackout);

// The five points of a star pointing up, visiting the pentagon's corners at 0°, 144°,
// 288°, 72° and 216° clockwise from the top, so that the winding rule fills a solid
// five-pointed star.
std::array<Point, 5> StarPoints(std::int32_t centreX, std::int32_t centreY, std::int32_t radius);

// Duration of the timed cross-fades.
inline constexpr std::uint32_t kTimedCrossFadeMs = 2000;

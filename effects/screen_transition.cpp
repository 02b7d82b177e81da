#include "effects/screen_transition.h"

#include "effects/cpu_features.h"
#include "gfx/surface.h"

ScreenTransition::~ScreenTransition() { StopTimer(); }

void ScreenTransition::Reset() {
  StopTimer();
  state = TransitionState{};
  kind.store(TransitionKind::None);
  window = nullptr;
}

bool ScreenTransition::UsesPackedBlend() const { return hasMmx; }

bool ScreenTransition::Start(platform::WindowHandle newWindow, TransitionKind newKind,
                             const Surface* source, Surface* destination, std::uint32_t period,
                             bool highResolution, std::int32_t steps, Surface* output) {
  Reset();
  if (newWindow != nullptr) window = newWindow;
  if (!IsKnownTransitionKind(newKind)) return false;
  // Refused rather than left running for ever: without its pictures a kind has nothing to
  // draw, and a timed kind without an output would never complete.
  if (source == nullptr || destination == nullptr) return false;
  if (IsTimedKind(newKind) && output == nullptr) return false;

  state.source = source;
  state.destination = destination;
  state.output = output;
  state.steps = steps;
  startTime = platform::MillisecondClock();
  kind.store(newKind);
  if (StartTimer(newWindow, period, highResolution) != 0) Finish();
  return true;
}

void ScreenTransition::OnTick() {
  const TransitionKind running = kind.load();
  if (running == TransitionKind::None) return;
  const std::uint32_t elapsed = platform::MillisecondClock() - startTime;
  const StepResult result = RunTransitionStep(running, state, UsesPackedBlend(), elapsed);
  if (result.complete) {
    StopTimer();
    kind.store(TransitionKind::None);
  }
  // The window is sent only what the step changed.
  switch (result.repaint) {
    case StepResult::Repaint::Whole:
      platform::InvalidateAll(window);
      break;
    case StepResult::Repaint::Area:
      platform::Invalidate(window, result.area);
      break;
    case StepResult::Repaint::Nothing:
      break;
  }
}

bool ScreenTransition::Finish() {
  const TransitionKind running = kind.load();
  if (running == TransitionKind::None) return false;
  StopTimer();
  const bool packed = UsesPackedBlend();
  if (IsCoveringKind(running)) {
    // Continue from the current step, so the picture ends exactly as a full run leaves it.
    while (!RunTransitionStep(running, state, packed, 0).complete) {
    }
  } else if (IsTimedKind(running)) {
    // Draw the fade's end picture into the output at once, as if its 2000 ms had passed,
    // instead of waiting for the clock.
    RunTransitionStep(running, state, packed, kTimedCrossFadeMs);
  } else {
    state.destination->CopyFrom(*state.source);
  }
  kind.store(TransitionKind::None);
  platform::InvalidateAll(window);
  return true;
}

// ScreenTransition: changes the frame buffer into a new picture (or into black) over a
// number of timer ticks, with one of the effects of TransitionKind. Every scene change
// runs through the Game's one `transition`: the scene composes its picture in the back
// buffer, starts a transition from it to the frame buffer and waits until IsRunning turns
// false; a click may Finish it at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "effects/transition_kind.h"
#include "effects/transition_kinds.h"
#include "platform/platform.h"
#include "timing/periodic_timer.h"

class Surface;

class ScreenTransition : public PeriodicTimer {
 public:
  ScreenTransition() = default;
  ~ScreenTransition() override;

  // Starts `kind` from `source` to `destination`, one step every `period` ms. `steps` sets
  // the step count of the stepped fades (0: 8); `output` receives the timed cross-fades.
  // A running transition is stopped first. False, leaving the transition idle, when the
  // kind is unknown, a surface is missing, or a timed kind has no output. When no timer
  // can be started the effect is finished at once, so that no scene waits for ticks that
  // never come.
  bool Start(platform::WindowHandle window, TransitionKind kind, const Surface* source,
             Surface* destination, std::uint32_t period, bool highResolution,
             std::int32_t steps = 0, Surface* output = nullptr);

  bool IsRunning() const { return kind.load() != TransitionKind::None; }
  TransitionKind Kind() const { return kind.load(); }

  // Completes a running transition at once, leaving the picture as a full run would
  // (reveals show the source, covering kinds end black, timed fades their end picture),
  // and has the whole window repainted. False when none runs.
  bool Finish();

  void OnTick() override;

 private:
  void Reset();
  bool UsesPackedBlend() const;

  TransitionState state;
  std::uint32_t startTime = 0;  // millisecond clock at Start, for the timed kinds
  std::atomic<TransitionKind> kind{TransitionKind::None};
  platform::WindowHandle window = nullptr;
};

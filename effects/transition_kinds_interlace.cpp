// Interlaced rows: every 16th row per step, one row further down each step, so that the
// picture fills in like a venetian blind in 16 steps.
#include "effects/transition_kinds.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kRowPitch = 16;
constexpr Colour kBlack = 0;

}  // namespace

StepResult InterlaceStep(TransitionState& state, bool blackout) {
  Surface& destination = *state.destination;
  const std::int32_t w = destination.Width();
  const std::int32_t h = destination.Height();
  for (std::int32_t y = state.step; y < h; y += kRowPitch) {
    if (blackout) {
      destination.FillBox(y, 0, w, y + 1, kBlack);
    } else {
      destination.Blit(*state.source, 0, y, w, 1, 0, y);
    }
  }
  state.step += 1;
  StepResult result{false, StepResult::Repaint::Whole, {}};
  if (state.step >= kRowPitch) {
    // The last step lays the whole picture down, so the result is exact whatever the height.
    if (blackout) {
      destination.FillBox(0, 0, w, h, kBlack);
    } else {
      destination.CopyFrom(*state.source);
    }
    result.complete = true;
  }
  return result;
}

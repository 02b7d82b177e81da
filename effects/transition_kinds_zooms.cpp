// Zooms: the whole source stretched into a centred rectangle that grows (or shrinks) by a
// sixteenth of the picture per step. Only the rectangle a step changed goes to the window.
#include "effects/transition_kinds.h"
#include "gfx/pixel_access.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kSteps = 16;
constexpr Colour kBlack = 0;

// The rectangle of sixteenths/16 of the picture, centred in it.
Rect CentredSixteenths(std::int32_t w, std::int32_t h, std::int32_t sixteenths) {
  const std::int32_t width = sixteenths * w / kSteps;
  const std::int32_t height = sixteenths * h / kSteps;
  const std::int32_t left = (w - width) / 2;
  const std::int32_t top = (h - height) / 2;
  return Rect{left, top, left + width, top + height};
}

// Blackens the part of outer that lies outside inner (which lies within outer): the four
// bands around it.
void BlackenAround(Surface& surface, const Rect& outer, const Rect& inner) {
  surface.FillBox(outer.top, outer.left, outer.right, inner.top, kBlack);
  surface.FillBox(inner.bottom, outer.left, outer.right, outer.bottom, kBlack);
  surface.FillBox(inner.top, outer.left, inner.left, inner.bottom, kBlack);
  surface.FillBox(inner.top, inner.right, outer.right, inner.bottom, kBlack);
}

}  // namespace

StepResult ZoomStep(TransitionState& state, bool blackout) {
  Surface& destination = *state.destination;
  const std::int32_t w = destination.Width();
  const std::int32_t h = destination.Height();
  state.step += 1;
  const std::int32_t n = state.step;

  Rect changed{};
  if (!blackout) {
    changed = CentredSixteenths(w, h, n);
    if (!changed.IsEmpty()) destination.StretchFrom(*state.source, changed);
  } else {
    // The previous step's picture lies inside this rectangle; blacken it, then draw the
    // source one sixteenth smaller. Where the source covers every pixel of the smaller
    // rectangle only the bands around it need blackening.
    changed = CentredSixteenths(w, h, kSteps + 1 - n);
    const Rect shrunk = CentredSixteenths(w, h, kSteps - n);
    if (!shrunk.IsEmpty() && HasPixels24(*state.source)) {
      BlackenAround(destination, changed, shrunk);
      destination.StretchFrom(*state.source, shrunk);
    } else {
      destination.FillBox(changed.top, changed.left, changed.right, changed.bottom, kBlack);
    }
  }
  StepResult result{n >= kSteps, StepResult::Repaint::Nothing, {}};
  if (!changed.IsEmpty()) {
    result.repaint = StepResult::Repaint::Area;
    result.area = changed;
  }
  return result;
}

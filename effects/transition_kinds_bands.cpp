// Cascading bands: the picture is cut into 32-row bands, each laid down in 8 strips of 4
// rows, band n starting n steps after band 0, so that a wave runs down the picture. Only
// the rectangle around the strips of a step is sent to the window.
#include <algorithm>

#include "effects/transition_kinds.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kBandRows = 32;
constexpr std::int32_t kStripRows = 4;
constexpr std::int32_t kStripsPerBand = kBandRows / kStripRows;
constexpr Colour kBlack = 0;

void AddToBounds(Rect& bounds, const Rect& rect) {
  if (bounds.IsEmpty()) {
    bounds = rect;
    return;
  }
  bounds.left = std::min(bounds.left, rect.left);
  bounds.top = std::min(bounds.top, rect.top);
  bounds.right = std::max(bounds.right, rect.right);
  bounds.bottom = std::max(bounds.bottom, rect.bottom);
}

}  // namespace

StepResult BandStep(TransitionState& state, bool blackout) {
  Surface& destination = *state.destination;
  const std::int32_t w = destination.Width();
  const std::int32_t h = destination.Height();

  // The strips' own rectangles decide the step count, even where a strip of the last band
  // lies below the picture: a picture of b bands always takes b + 7 drawing steps.
  Rect changed{};
  for (std::int32_t n = 0; kBandRows * n < h; ++n) {
    const std::int32_t k = state.step - n;
    if (k < 0) break;  // later bands have not started yet
    if (k >= kStripsPerBand) continue;
    const std::int32_t top = kBandRows * n + kStripRows * k;
    const Rect strip{0, top, w, top + kStripRows};
    if (blackout) {
      destination.FillBox(strip.top, strip.left, strip.right, strip.bottom, kBlack);
    } else {
      destination.Blit(*state.source, strip.left, strip.top, strip.Width(), strip.Height(), 0,
                       strip.top);
    }
    AddToBounds(changed, strip);
  }
  if (changed.IsEmpty()) return StepResult{true, StepResult::Repaint::Nothing, {}};

  state.step += 1;
  // What the window repaints is the changed area inside the picture.
  const Rect visible{std::max(changed.left, 0), std::max(changed.top, 0),
                     std::min(changed.right, w), std::min(changed.bottom, h)};
  if (visible.IsEmpty()) return StepResult{false, StepResult::Repaint::Nothing, {}};
  return StepResult{false, StepResult::Repaint::Area, visible};
}

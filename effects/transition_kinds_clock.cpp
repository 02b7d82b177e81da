// Clock wedges: sixteen triangles from the centre, 22.5 degrees each, sweeping clockwise
// from twelve o'clock. Their far corners lie 10 % beyond the picture's corners, so the
// sixteen wedges together cover the whole picture.
#include <cmath>
#include <numbers>

#include "effects/transition_kinds.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kWedges = 16;
constexpr double kWedgeAngle = std::numbers::pi * 0.125;
constexpr Colour kBlack = 0;

}  // namespace

StepResult ClockWedgeStep(TransitionState& state, bool blackout) {
  Surface& destination = *state.destination;
  const std::int32_t cx = destination.Width() / 2;
  const std::int32_t cy = destination.Height() / 2;
  const auto r = static_cast<std::int32_t>(
      std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy) * 1.1);
  const double a1 = state.step * kWedgeAngle;
  const double a2 = (state.step + 1) * kWedgeAngle;
  const Point wedge[3] = {
      {cx, cy},
      {cx + static_cast<std::int32_t>(r * std::sin(a1)),
       cy - static_cast<std::int32_t>(r * std::cos(a1))},
      {cx + static_cast<std::int32_t>(r * std::sin(a2)),
       cy - static_cast<std::int32_t>(r * std::cos(a2))},
  };
  PolygonRegion region;
  region.AddPolygon(wedge);
  if (blackout) {
    destination.FillRegion(region, kBlack);
  } else {
    destination.CopyThroughRegion(*state.source, region);
  }
  state.step += 1;
  return StepResult{state.step >= kWedges, StepResult::Repaint::Whole, {}};
}

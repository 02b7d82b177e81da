// The star grid: a wave of growing five-pointed stars runs from left to right. The picture
// is cut into columns of w/20 pixels; each column is drawn in six consecutive steps with
// ever larger stars centred in its cells, six columns at a time, for 24 steps in all.
//
// Each step draws one star per cell for every row of cells the picture has, however tall
// it is (the stars are kept in a growing list, not a fixed table of 15 rows).
//
// The stars never quite reach the top-right corner (a few pixels stay uncovered), so the
// last step lays the whole picture down, as the interlace does.
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/transition_kinds.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kColumnsAcross = 20;
constexpr std::int32_t kColumnsPerStep = 6;
constexpr std::int32_t kSteps = 24;
constexpr double kRadiusPerSize = 0.55;
constexpr Colour kBlack = 0;

}  // namespace

std::array<Point, 5> StarPoints(std::int32_t centreX, std::int32_t centreY, std::int32_t radius) {
  std::array<Point, 5> points{};
  for (int i = 0; i < 5; ++i) {
    const double angle = i * std::numbers::pi * 0.8;
    points[i] = Point{centreX + static_cast<std::int32_t>(radius * std::sin(angle)),
                      centreY - static_cast<std::int32_t>(radius * std::cos(angle))};
  }
  return points;
}

StepResult StarGridStep(TransitionState& state, bool blackout) {
  Surface& destination = *state.destination;
  const std::int32_t w = destination.Width();
  const std::int32_t h = destination.Height();
  const std::int32_t cell = w / kColumnsAcross;
  const std::int32_t half = cell / 2;

  PolygonRegion region;
  // A picture narrower than 20 pixels has no cells and shows no stars.
  // Row by row of cells, so that the region takes its edges in nearly top-down order.
  if (cell > 0) {
    for (std::int32_t y = 0; y < h; y += cell) {
      for (std::int32_t j = 0; j < kColumnsPerStep; ++j) {
        const std::int32_t x0 = (state.step - (kColumnsPerStep - 1) + j) * cell;
        if (x0 < 0 || x0 >= w) continue;
        const std::int32_t size = half * (kColumnsPerStep - j);
        const auto radius = static_cast<std::int32_t>(size * kRadiusPerSize);
        region.AddPolygon(StarPoints(x0 + half, y + half, radius));
      }
    }
  }
  if (!region.IsEmpty()) {
    if (blackout) {
      destination.FillRegion(region, kBlack);
    } else {
      destination.CopyThroughRegion(*state.source, region);
    }
  }
  state.step += 1;
  const bool complete = state.step >= kSteps;
  if (complete) {
    if (blackout) {
      destination.FillBox(0, 0, w, h, kBlack);
    } else {
      destination.CopyFrom(*state.source);
    }
  }
  return StepResult{complete, StepResult::Repaint::Whole, {}};
}

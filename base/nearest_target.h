// Picks the target a touch means: of the areas offered in turn, the one nearest to the
// touched point, at most `reach` away. Two as near keep the one offered first, so the
// choice never depends on more than the order the caller keeps.
#pragma once

#include <cstdint>

#include "base/geometry.h"

class NearestTarget {
 public:
  NearestTarget(std::int32_t x, std::int32_t y, std::int32_t reach)
      : x(x), y(y), nearestDistance(std::int64_t{reach} * reach), inReach(reach >= 0) {}

  // Offers target `id` (not 0) covering `area` (right and bottom exclusive).
  void Offer(std::int32_t id, const Rect& area) {
    if (!inReach) return;
    const std::int64_t distance = SquaredDistance(area, x, y);
    if (distance > nearestDistance || (nearest != 0 && distance == nearestDistance)) return;
    nearest = id;
    nearestDistance = distance;
  }
  // The nearest target offered within reach; 0 when none was.
  std::int32_t Id() const { return nearest; }

 private:
  std::int32_t x;
  std::int32_t y;
  std::int64_t nearestDistance;
  bool inReach;
  std::int32_t nearest = 0;
};

/*
 * Works in two passes: the first narrows one shared range over all the pictures, the second shifts
 * the origins, so an empty result leaves every place unmoved.
 */
#include "gfx/clip.h"

#include <algorithm>

ClippedBlock ClipBlock(std::int32_t width, std::int32_t height, std::span<BlockPlacement> places) {
  if (width <= 0 || height <= 0 || places.empty()) return {};
  // The block's columns [0, width) and rows [0, height) in its own coordinates; every
  // picture cuts away what falls outside it.
  std::int64_t left = 0, top = 0, right = width, bottom = height;
  for (const BlockPlacement& place : places) {
    if (place.pictureWidth <= 0 || place.pictureHeight <= 0) return {};
    // A block 10 wide at x = -3 in a picture 5 wide gets left = 3 and right = 5 + 3 = 8, so x
    // becomes 0 and the width 5.
    left = std::max<std::int64_t>(left, -std::int64_t(place.x));
    top = std::max<std::int64_t>(top, -std::int64_t(place.y));
    right = std::min<std::int64_t>(right, std::int64_t(place.pictureWidth) - place.x);
    bottom = std::min<std::int64_t>(bottom, std::int64_t(place.pictureHeight) - place.y);
  }
  if (right <= left || bottom <= top) return {};
  for (BlockPlacement& place : places) {
    place.x = std::int32_t(place.x + left);
    place.y = std::int32_t(place.y + top);
  }
  return {std::int32_t(right - left), std::int32_t(bottom - top)};
}

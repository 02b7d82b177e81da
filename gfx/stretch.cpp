// Stretching a whole picture into a rectangle by nearest-neighbour sampling, the way a
// colour-on-colour stretch drops or repeats whole pixels without mixing them.
#include <cstring>
#include <vector>

#include "gfx/pixel_access.h"
#include "gfx/surface.h"

namespace {

// The source pixel index sampled by destination index i of a span of destinationSize
// taking sourceSize: the one under the destination pixel's centre,
// ⌊(i + 0.5) × sourceSize / destinationSize⌋.
std::int32_t SampledIndex(std::int64_t i, std::int64_t sourceSize, std::int64_t destinationSize) {
  return std::int32_t((2 * i + 1) * sourceSize / (2 * destinationSize));
}

}  // namespace

// The destination rectangle is clipped to this picture; the part that remains shows the
// same pixels it would show unclipped. An empty or inverted rectangle draws nothing.
// Rows that sample the same source row as the row before are copied from that row.
void Surface::StretchFrom(const Surface& source, const Rect& destination) {
  if (!HasPixels24(*this) || !HasPixels24(source)) return;
  const std::int64_t width = std::int64_t(destination.right) - destination.left;
  const std::int64_t height = std::int64_t(destination.bottom) - destination.top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return;
  BlockPlacement place = PlaceIn(*this, destination.left, destination.top);
  const ClippedBlock block =
      ClipBlock(std::int32_t(width), std::int32_t(height), std::span(&place, 1));
  if (block.IsEmpty()) return;
  const std::int64_t skippedColumns = std::int64_t(place.x) - destination.left;
  const std::int64_t skippedRows = std::int64_t(place.y) - destination.top;

  std::vector<std::int32_t> sourceOffsets(block.width);
  for (std::int32_t j = 0; j < block.width; ++j) {
    sourceOffsets[j] = 3 * SampledIndex(skippedColumns + j, source.Width(), width);
  }
  std::int32_t previousSourceRow = -1;
  for (std::int32_t i = 0; i < block.height; ++i) {
    const std::int32_t sourceRow = SampledIndex(skippedRows + i, source.Height(), height);
    std::uint8_t* out = PixelAddress(place.x, place.y + i);
    if (sourceRow == previousSourceRow) {
      std::memcpy(out, PixelAddress(place.x, place.y + i - 1), std::size_t(block.width) * 3);
      continue;
    }
    const std::uint8_t* in = source.PixelAddress(0, sourceRow);
    for (std::int32_t j = 0; j < block.width; ++j, out += 3) {
      const std::uint8_t* pixel = in + sourceOffsets[j];
      out[0] = pixel[0];
      out[1] = pixel[1];
      out[2] = pixel[2];
    }
    previousSourceRow = sourceRow;
  }
}

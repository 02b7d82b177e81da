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
// Rows that sample the same source row as the row before are copied from that row, and
// each row is copied as runs of consecutive source pixels.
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

  // The columns as runs of destination pixels that take consecutive source pixels: a
  // shrink keeps long runs (15 of 16 pixels at 15/16), the same size is one run a row.
  struct ColumnRun {
    std::int32_t destination, source, length;
  };
  std::vector<ColumnRun> runs;
  for (std::int32_t j = 0; j < block.width; ++j) {
    const std::int32_t sourceColumn = SampledIndex(skippedColumns + j, source.Width(), width);
    if (!runs.empty() && runs.back().source + runs.back().length == sourceColumn) {
      ++runs.back().length;
    } else {
      runs.push_back({j, sourceColumn, 1});
    }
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
    for (const ColumnRun& run : runs) {
      std::uint8_t* to = out + 3 * run.destination;
      const std::uint8_t* from = in + 3 * run.source;
      if (run.length == 1) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      } else {
        std::memcpy(to, from, std::size_t(run.length) * 3);
      }
    }
    previousSourceRow = sourceRow;
  }
}

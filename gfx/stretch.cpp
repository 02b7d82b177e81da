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

// The columns of a row as runs of destination pixels that take consecutive source pixels:
// a shrink by 15/16 keeps runs of 15, the same size is one run a row, a shrink by 2/3
// runs of one or two.
struct ColumnRun {
  std::int32_t destination, source, length;
  // How the run is moved. Short runs go as one 8-byte word (up to two pixels) or in
  // 16-byte chunks, wherever the spare bytes written past the run's end are written again
  // by the runs after it and the spare bytes read stay in the source row; long runs, and
  // the rest, are copied exactly by memcpy, which is faster at those sizes.
  enum class Move : std::uint8_t { Exact, Word, Chunks } move;
  std::int32_t chunks;
};
constexpr std::int32_t kWordBytes = 8;
constexpr std::int32_t kChunkBytes = 16;
constexpr std::int32_t kMostChunks = 4;

// Chooses how the run is moved within a row of count pixels sampling a source row of
// sourceWidth pixels.
void ChooseMove(ColumnRun& run, std::int32_t count, std::int32_t sourceWidth) {
  const std::int32_t bytes = 3 * run.length;
  run.chunks = (bytes + kChunkBytes - 1) / kChunkBytes;
  const bool word = bytes <= kWordBytes;
  const std::int64_t moved = word ? kWordBytes : std::int64_t(run.chunks) * kChunkBytes;
  const bool fits = 3 * std::int64_t(run.destination) + moved <= 3 * std::int64_t(count) &&
                    3 * std::int64_t(run.source) + moved <= 3 * std::int64_t(sourceWidth);
  if (!fits || run.chunks > kMostChunks) {
    run.move = ColumnRun::Move::Exact;
  } else {
    run.move = word ? ColumnRun::Move::Word : ColumnRun::Move::Chunks;
  }
}

std::vector<ColumnRun> SampleColumns(std::int64_t skipped, std::int32_t count,
                                     std::int32_t sourceWidth, std::int64_t destinationWidth) {
  std::vector<ColumnRun> runs;
  for (std::int32_t j = 0; j < count; ++j) {
    const std::int32_t source = SampledIndex(skipped + j, sourceWidth, destinationWidth);
    if (!runs.empty() && runs.back().source + runs.back().length == source) {
      ++runs.back().length;
    } else {
      runs.push_back({j, source, 1, ColumnRun::Move::Exact, 0});
    }
  }
  for (ColumnRun& run : runs) ChooseMove(run, count, sourceWidth);
  return runs;
}

// Short runs are moved as fixed-size words or chunks, which the compiler turns into one
// move each instead of a call to memcpy for every run of a few pixels. A shrink by 11/16
// has runs of one and two pixels in turn: both are one word, so the branch stays
// predictable.
void CopyRow(std::uint8_t* out, const std::uint8_t* in, const std::vector<ColumnRun>& runs) {
  for (const ColumnRun& run : runs) {
    std::uint8_t* to = out + 3 * run.destination;
    const std::uint8_t* from = in + 3 * run.source;
    switch (run.move) {
      case ColumnRun::Move::Word:
        std::memcpy(to, from, kWordBytes);
        break;
      case ColumnRun::Move::Chunks:
        for (std::int32_t k = 0; k < run.chunks; ++k) {
          std::memcpy(to + k * kChunkBytes, from + k * kChunkBytes, kChunkBytes);
        }
        break;
      case ColumnRun::Move::Exact:
        std::memcpy(to, from, std::size_t(run.length) * 3);
        break;
    }
  }
}

}  // namespace

// The destination rectangle is clipped to this picture; the part that remains shows the
// same pixels it would show unclipped. An empty or inverted rectangle draws nothing.
// Rows that sample the same source row as the row before are copied from that row; the
// others run by run.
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

  const std::vector<ColumnRun> runs =
      SampleColumns(skippedColumns, block.width, source.Width(), width);
  std::int32_t previousSourceRow = -1;
  for (std::int32_t i = 0; i < block.height; ++i) {
    const std::int32_t sourceRow = SampledIndex(skippedRows + i, source.Height(), height);
    std::uint8_t* out = PixelAddress(place.x, place.y + i);
    if (sourceRow == previousSourceRow) {
      std::memcpy(out, PixelAddress(place.x, place.y + i - 1), std::size_t(block.width) * 3);
      continue;
    }
    CopyRow(out, source.PixelAddress(0, sourceRow), runs);
    previousSourceRow = sourceRow;
  }
}

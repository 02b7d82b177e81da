// Copying and filling through a polygon region: the stand-ins for drawing with a clip
// region. Each row's runs are clipped through the one clipping routine and done as a
// whole.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/pixel_access.h"
#include "gfx/polygon_region.h"
#include "gfx/surface.h"

namespace {

// Calls draw(x, y, width) for each run of the region inside the pictures of places (all
// placed at the run itself), row by row.
template <std::size_t N, typename Draw>
void ForEachClippedRun(const PolygonRegion& region, std::int32_t height,
                       const BlockPlacement (&pictures)[N], Draw draw) {
  if (region.IsEmpty()) return;
  const std::int32_t first = std::max(region.FirstRow(), 0);
  const std::int32_t end = std::min(region.EndRow(), height);
  PolygonRegion::RowScanner scanner(region, first);
  std::vector<PolygonRegion::Run> runs;
  for (std::int32_t y = first; y < end; ++y) {
    scanner.NextRow(runs);
    for (const PolygonRegion::Run& run : runs) {
      BlockPlacement places[N];
      for (std::size_t i = 0; i < N; ++i)
        places[i] = {run.begin, y, pictures[i].pictureWidth, pictures[i].pictureHeight};
      const ClippedBlock block = ClipBlock(run.end - run.begin, 1, places);
      if (!block.IsEmpty()) draw(places[0].x, y, block.width);
    }
  }
}

}  // namespace

// The source is laid on this Surface at (0, 0); only pixels inside the region and inside
// both pictures are copied.
void Surface::CopyThroughRegion(const Surface& source, const PolygonRegion& region) {
  if (!HasPixels24(*this) || !HasPixels24(source)) return;
  const BlockPlacement pictures[] = {PlaceIn(*this, 0, 0), PlaceIn(source, 0, 0)};
  ForEachClippedRun(
      region, Height(), pictures, [&](std::int32_t x, std::int32_t y, std::int32_t width) {
        std::memmove(PixelAddress(x, y), source.PixelAddress(x, y), std::size_t(width) * 3);
      });
}

// Only pixels inside the region and the picture are filled. A row of the colour as wide
// as the picture is laid out once, so that each run is one copy rather than a loop over
// its pixels.
void Surface::FillRegion(const PolygonRegion& region, Colour colour) {
  if (!HasPixels24(*this)) return;
  const BlockPlacement pictures[] = {PlaceIn(*this, 0, 0)};
  const PixelBytes bytes = BytesOf(colour);
  std::vector<std::uint8_t> colourRow(std::size_t(Width()) * 3);
  for (std::size_t i = 0; i < colourRow.size(); i += 3) {
    colourRow[i] = bytes.blue;
    colourRow[i + 1] = bytes.green;
    colourRow[i + 2] = bytes.red;
  }
  ForEachClippedRun(region, Height(), pictures,
                    [&](std::int32_t x, std::int32_t y, std::int32_t width) {
                      std::memcpy(PixelAddress(x, y), colourRow.data(), std::size_t(width) * 3);
                    });
}

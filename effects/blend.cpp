// The whole-picture blends of the fades: each row of the written Surface is computed by
// the fastest row loop of effects/blend_rows.h.
#include <algorithm>
#include <initializer_list>

#include "effects/blend_rows.h"
#include "gfx/pixel_access.h"
#include "gfx/surface.h"

namespace {

// The rows every blend walks: the part of the written picture that the other pictures
// also cover (in the game all are the same size, and that is the whole picture).
template <std::size_t N>
ClippedBlock CommonBlock(const Surface& written, BlockPlacement (&places)[N]) {
  return ClipBlock(written.Width(), written.Height(), places);
}

// Calls blend(y, byteCount) to blend byteCount bytes from the start of row y of every
// picture, for each row of block, rowBytes bytes a row. When the rows of all pictures
// follow each other without padding (as 640 and 800 pixel wide pictures do) and whole rows
// are blended, that is one call from the start of the bottom row, first in memory, over
// the whole picture.
template <typename Blend>
void ForEachRowRange(std::initializer_list<const Surface*> pictures, const ClippedBlock& block,
                     std::size_t rowBytes, Blend blend) {
  const Surface& first = **pictures.begin();
  bool contiguous = rowBytes == std::size_t(first.Stride());
  for (const Surface* picture : pictures) {
    contiguous =
        contiguous && picture->Stride() == first.Stride() && picture->Height() == block.height;
  }
  if (contiguous) {
    blend(block.height - 1, rowBytes * std::size_t(block.height));
    return;
  }
  for (std::int32_t y = 0; y < block.height; ++y) {
    blend(y, rowBytes);
  }
}

}  // namespace

// Levels outside 0 ... 255 are taken as the nearest end.
void Surface::CopyFaded(const Surface& source, std::int32_t level) {
  if (!HasPixels24(*this) || !HasPixels24(source)) return;
  BlockPlacement places[] = {PlaceIn(*this, 0, 0), PlaceIn(source, 0, 0)};
  const ClippedBlock block = CommonBlock(*this, places);
  if (block.IsEmpty()) return;
  const int clamped = std::clamp(level, 0, 255);
  const blend_rows::FadeRow fade = blend_rows::BestKernels().fade;
  ForEachRowRange({this, &source}, block, std::size_t(block.width) * 3,
                  [&](std::int32_t y, std::size_t bytes) {
                    fade(PixelAddress(0, y), source.PixelAddress(0, y), bytes, clamped);
                  });
}

// This Surface may be from (or to) itself. Levels outside 0 ... 255 are taken as the
// nearest end.
void Surface::CopyBlended(const Surface& from, const Surface& to, std::int32_t level) {
  if (!HasPixels24(*this) || !HasPixels24(from) || !HasPixels24(to)) return;
  BlockPlacement places[] = {PlaceIn(*this, 0, 0), PlaceIn(from, 0, 0), PlaceIn(to, 0, 0)};
  const ClippedBlock block = CommonBlock(*this, places);
  if (block.IsEmpty()) return;
  const int clamped = std::clamp(level, 0, 255);
  const blend_rows::BlendRow blended = blend_rows::BestKernels().blended;
  ForEachRowRange({this, &from, &to}, block, std::size_t(block.width) * 3,
                  [&](std::int32_t y, std::size_t bytes) {
                    blended(PixelAddress(0, y), from.PixelAddress(0, y), to.PixelAddress(0, y),
                            bytes, clamped);
                  });
}

// Eight bytes at a time: only whole 8-byte groups of each row are written, the bytes after
// the last group stay as they were. The level is used as a 16-bit lane, as the packed
// arithmetic defines it; 0 ... 256 are the meaningful ones.
void Surface::CopyBlendedMmx(const Surface& from, const Surface& to, std::int32_t level) {
  if (!HasPixels24(*this) || !HasPixels24(from) || !HasPixels24(to)) return;
  BlockPlacement places[] = {PlaceIn(*this, 0, 0), PlaceIn(from, 0, 0), PlaceIn(to, 0, 0)};
  const ClippedBlock block = CommonBlock(*this, places);
  if (block.IsEmpty()) return;
  const std::size_t groupBytes = std::size_t(block.width) * 3 / 8 * 8;
  if (groupBytes == 0) return;
  const blend_rows::BlendRow packed = blend_rows::BestKernels().packed;
  ForEachRowRange({this, &from, &to}, block, groupBytes, [&](std::int32_t y, std::size_t bytes) {
    packed(PixelAddress(0, y), from.PixelAddress(0, y), to.PixelAddress(0, y), bytes, level);
  });
}

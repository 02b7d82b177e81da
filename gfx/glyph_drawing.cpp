/*
 * Blends one glyph's coverage into a 24-bit Surface: the block is clipped against Surface and
 * glyph together, then mixed row by row from the two corners held in places.
 */
#include "gfx/glyph_drawing.h"

#include "gfx/pixel_access.h"
#include "gfx/surface.h"

void DrawGlyph(Surface& surface, const GlyphBitmap& glyph, std::int32_t penX,
               std::int32_t baselineY, Colour colour) {
  // levels divides 256 below, so zero has to stop here.
  if (!HasPixels24(surface) || glyph.levels <= 0) return;
  BlockPlacement places[] = {
      PlaceIn(surface, penX + glyph.originX, baselineY - glyph.originY),
      BlockPlacement{0, 0, glyph.width, glyph.height},
  };
  const ClippedBlock block = ClipBlock(glyph.width, glyph.height, places);
  if (block.IsEmpty()) return;
  const std::int32_t weightPerLevel = 256 / glyph.levels;
  const std::uint8_t colourBytes[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
  for (std::int32_t r = 0; r < block.height; ++r) {
    std::uint8_t* pixel = surface.PixelAddress(places[0].x, places[0].y + r);
    const std::uint8_t* level =
        &glyph.coverage[std::size_t(places[1].y + r) * glyph.width + places[1].x];
    for (std::int32_t k = 0; k < block.width; ++k, pixel += 3) {
      const std::int32_t v = level[k];
      // More than a shortcut: with 16 levels, v = 0 would make kept 256 and the colour's weight
      // -1, while v = 1 gives 240 and 15, and v = 16 gives 0 and 255.
      if (v == 0) continue;
      const std::int32_t kept = (glyph.levels - v) * weightPerLevel;
      for (int b = 0; b < 3; ++b) {
        pixel[b] = std::uint8_t((pixel[b] * kept + colourBytes[b] * (255 - kept)) / 255);
      }
    }
  }
}

// Mixing one rendered glyph into a Surface by its coverage: what both the plain and the
// antialiased text operations do for each character.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "gfx/font.h"

class Surface;

// Draws glyph with the pen at penX on the baseline baselineY: glyph pixel (k, r) lands on
// (penX + originX + k, baselineY − originY + r), clipped to the Surface. A pixel of level
// v > 0 out of L keeps u = (L − v) × (256 / L) of the Surface: each byte D becomes
// (D × u + C × (255 − u)) / 255, C being the colour's byte; full coverage gives C exactly.
// Level 0 leaves the pixel alone.
void DrawGlyph(Surface& surface, const GlyphBitmap& glyph, std::int32_t penX,
               std::int32_t baselineY, Colour colour);

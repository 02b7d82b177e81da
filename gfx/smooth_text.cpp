// The antialiased text: each character's glyph is rendered in grey levels (with the
// Surface's glyph transform) and the text colour is mixed into the pixels by coverage.
#include "base/shift_jis.h"
#include "gfx/font.h"
#include "gfx/glyph_drawing.h"
#include "gfx/surface.h"

namespace {

// Coverage levels of each glyph format; 0 for a format that is not one.
std::int32_t LevelsOfFormat(std::int32_t glyphFormat) {
  switch (glyphFormat) {
    case kGlyphGray2:
      return 4;
    case kGlyphGray4:
      return 16;
    case kGlyphGray8:
      return 64;
    default:
      return 0;
  }
}

constexpr std::uint16_t kSpace = 0x20;
constexpr std::uint16_t kIdeographicSpace = 0x8140;

}  // namespace

// (x, y) is the top-left corner of the first character's cell; each glyph is placed by
// its own origin and the pen moves by its (transformed) advance, leftwards under a
// half-turn. Spaces only advance. A character without a glyph is skipped without moving
// the pen. Glyph pixels outside the picture are not drawn.
void Surface::PutSmoothText(std::int32_t x, std::int32_t y, std::string_view text, Colour colour,
                            std::int32_t glyphFormat) {
  if (!currentFont) return;
  if (glyphTransform.IsAllZero()) glyphTransform = GlyphTransform::Identity();
  const std::int32_t levels = LevelsOfFormat(glyphFormat);
  if (levels == 0) return;
  const std::int32_t baseline = y + currentFont->Ascent();
  std::int32_t pen = x;
  while (std::optional<ShiftJisChar> character = NextShiftJisChar(text)) {
    text.remove_prefix(character->length);
    const GlyphBitmap* glyph = currentFont->Glyph(character->code, levels, glyphTransform);
    if (!glyph) continue;
    if (character->code != kSpace && character->code != kIdeographicSpace) {
      DrawGlyph(*this, *glyph, pen, baseline, colour);
    }
    pen += glyph->advance;
  }
}

// The text in the outline colour at every offset of a (2r + 1)² square, the centre
// included, then once in the text colour. Format 0 means the 64-level format.
void Surface::PutOutlinedSmoothText(std::int32_t x, std::int32_t y, std::string_view text,
                                    Colour outline, Colour colour, std::int32_t radius,
                                    std::int32_t glyphFormat) {
  const std::int32_t format = glyphFormat == 0 ? kGlyphGray8 : glyphFormat;
  for (std::int32_t dy = -radius; dy <= radius; ++dy) {
    for (std::int32_t dx = -radius; dx <= radius; ++dx) {
      PutSmoothText(x + dx, y + dy, text, outline, format);
    }
  }
  PutSmoothText(x, y, text, colour, format);
}

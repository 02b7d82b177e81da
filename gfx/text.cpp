// Measuring text and the plain (not antialiased) text output. Plain text is drawn from
// black-and-white glyphs: every pixel a glyph covers takes the text colour, nothing is
// mixed, as text without antialiasing looks.
#include "base/shift_jis.h"
#include "gfx/font.h"
#include "gfx/glyph_drawing.h"
#include "gfx/surface.h"

namespace {

// Width of the text up to its end (or its NUL) and the font's cell height. A character
// the font has no glyph for adds nothing.
TextSize Measure(const Font* font, std::string_view text) {
  if (!font) return {};
  TextSize size{0, font->Ascent() + font->Descent()};
  while (std::optional<ShiftJisChar> character = NextShiftJisChar(text)) {
    size.cx += font->Advance(character->code).value_or(0);
    text.remove_prefix(character->length);
  }
  return size;
}

}  // namespace

TextSize Surface::MeasureText(std::string_view text) const { return Measure(currentFont, text); }

// A prefix that ends inside a two-byte character measures the characters before it.
TextSize Surface::MeasureTextPrefix(std::string_view text, std::size_t byteCount) const {
  return Measure(currentFont, text.substr(0, byteCount));
}

// (x, y) is the top-left corner of the first character's cell. Glyphs are clipped to the
// picture; a character without a glyph is skipped without moving the pen.
void Surface::PutText(std::int32_t x, std::int32_t y, std::string_view text, Colour colour) {
  if (!currentFont || !Bitmap()) return;
  const std::int32_t baseline = y + currentFont->Ascent();
  std::int32_t pen = x;
  while (std::optional<ShiftJisChar> character = NextShiftJisChar(text)) {
    text.remove_prefix(character->length);
    const GlyphBitmap* glyph = currentFont->Glyph(character->code, 1, GlyphTransform::Identity());
    if (!glyph) continue;
    DrawGlyph(*this, *glyph, pen, baseline, colour);
    pen += glyph->advance;
  }
}

// The text in the outline colour at every offset of a (2r + 1)² square, the centre
// included, then once in the text colour on top.
void Surface::PutOutlinedText(std::int32_t x, std::int32_t y, std::string_view text, Colour colour,
                              Colour outline, std::int32_t radius) {
  for (std::int32_t dy = -radius; dy <= radius; ++dy) {
    for (std::int32_t dx = -radius; dx <= radius; ++dx) PutText(x + dx, y + dy, text, outline);
  }
  PutText(x, y, text, colour);
}

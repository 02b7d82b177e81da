// A font: one face at one character height (em size in pixels), rendered by FreeType.
// Made by Font::Create for the window's default font and by Surface::MakeFont for the
// fonts a Surface owns. It renders and keeps the glyphs the text operations draw.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gfx/glyph_transform.h"
#include "platform/platform.h"

// One rendered glyph: a coverage level per pixel (0 = empty ... levels = fully covered),
// rows top to bottom without padding, placed relative to the pen on the baseline.
struct GlyphBitmap {
  std::int32_t width = 0;    // black box width
  std::int32_t height = 0;   // black box height
  std::int32_t originX = 0;  // left edge of the black box right of the pen
  std::int32_t originY = 0;  // top edge of the black box above the baseline
  std::int32_t advance = 0;  // how far the pen moves (negative when turned leftwards)
  std::int32_t levels = 0;
  std::vector<std::uint8_t> coverage;
};

class Font {
 public:
  // Opens the face asked for by name (Shift-JIS) at a character height in pixels, through
  // the platform's font lookup. Null when no usable face exists.
  static std::unique_ptr<Font> Create(std::string_view faceName, std::int32_t pixelHeight);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& FaceName() const { return faceName; }
  std::int32_t PixelHeight() const { return pixelHeight; }
  // Pixels from the top of a character cell to the baseline, and below the baseline.
  std::int32_t Ascent() const { return ascent; }
  std::int32_t Descent() const { return descent; }

  // How far the pen moves over a character (a Shift-JIS code: a byte, or lead × 256 +
  // trail) of untransformed text; nullopt when the character has no glyph to give.
  std::optional<std::int32_t> Advance(std::uint16_t code) const;
  // The glyph of a character with its coverage quantised to levels (1 gives a
  // black-and-white glyph, as plain text is drawn), turned by transform. Null when the
  // character has no glyph to give. The glyph stays valid until the next Glyph call.
  const GlyphBitmap* Glyph(std::uint16_t code, std::int32_t levels,
                           const GlyphTransform& transform) const;

  // The FreeType face (FT_Face) of the face asked for.
  void* Face() const { return faces.front().face; }

 private:
  Font(std::string faceName, std::int32_t pixelHeight, platform::FontFile file, void* library,
       void* face);

  // Where a character's glyph lies: a face of `faces` and its glyph index there (0 is the
  // face's missing-character glyph, a box).
  struct GlyphPlace {
    std::size_t face = 0;
    std::uint32_t index = 0;
  };
  // The place of a character's glyph: in the face asked for, or in a face of the same
  // design that holds what it lacks (platform::FindFontFileFor). Nullopt when the
  // character has no glyph to give. `lasting` is false when the answer may change: the
  // face with the character has not arrived yet, and the box stands in for it meanwhile.
  std::optional<GlyphPlace> Place(std::uint16_t code, bool& lasting) const;
  // The index in `faces` of the face at `file`, opened at this font's height when it is
  // new; nullopt when it cannot be opened.
  std::optional<std::size_t> FaceAt(const platform::FontFile& file) const;

  struct OpenedFace {
    platform::FontFile file;
    void* face;  // FT_Face owned by this font
  };
  struct GlyphKey {
    std::uint16_t code;
    std::int32_t levels;
    GlyphTransform transform;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
  };
  struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const;
  };

  std::string faceName;
  std::int32_t pixelHeight;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  void* library;  // FT_Library owned by this font
  // The face asked for first, then those opened for characters it lacks. What one of them
  // draws, the others draw the same: glyphs never depend on the face they came from.
  mutable std::vector<OpenedFace> faces;
  // Each character is placed once, each glyph rendered once per level count and transform;
  // what is drawn is the same as rendering it anew. A character whose face has not arrived
  // is kept in none of them: it is asked for again each time.
  mutable std::unordered_map<std::uint16_t, std::optional<GlyphPlace>> places;
  mutable std::unordered_map<std::uint16_t, std::optional<std::int32_t>> advances;
  mutable std::unordered_map<GlyphKey, std::optional<GlyphBitmap>, GlyphKeyHash> glyphs;
  mutable std::optional<GlyphBitmap> passingGlyph;  // the last glyph of a face yet to come
};

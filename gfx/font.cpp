#include "gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/shift_jis.h"
#include "platform/files/host_font_face.h"
#include "platform/platform.h"

namespace {

// Kept glyphs before the store starts afresh; far more than the game's texts use.
constexpr std::size_t kMaxKeptGlyphs = 4096;

FT_Matrix MatrixOf(const GlyphTransform& transform) {
  // The transform maps (x, y) to (eM11 x + eM21 y, eM12 x + eM22 y), y pointing up.
  return FT_Matrix{transform.eM11.Raw(), transform.eM21.Raw(), transform.eM12.Raw(),
                   transform.eM22.Raw()};
}

// FreeType's 256 grey levels (0 ... 255) to levels 0 ... L, rounded to the nearest:
// v = (grey × L + 127) / 255, so only full coverage gives L and only none gives 0.
std::uint8_t QuantisedLevel(std::uint8_t grey, std::int32_t levels) {
  return std::uint8_t((grey * levels + 127) / 255);
}

}  // namespace

std::unique_ptr<Font> Font::Create(std::string_view faceName, std::int32_t pixelHeight) {
  if (pixelHeight <= 0) return nullptr;
  std::optional<platform::FontFile> file = platform::FindFontFile(faceName);
  if (!file) return nullptr;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face face = nullptr;
  if (OpenHostFontFace(library, file->path, file->faceIndex, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) != 0) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return nullptr;
  }
  return std::unique_ptr<Font>(
      new Font(std::string(faceName), pixelHeight, std::move(*file), library, face));
}

Font::Font(std::string faceName, std::int32_t pixelHeight, platform::FontFile file, void* library,
           void* face)
    : faceName(std::move(faceName)), pixelHeight(pixelHeight), library(library) {
  faces.push_back({std::move(file), face});
  const FT_Face ftFace = static_cast<FT_Face>(face);
  const FT_Size_Metrics& metrics = ftFace->size->metrics;
  if (!FT_IS_SCALABLE(ftFace)) {
    // A bitmap face's metrics are whole pixels already.
    ascent = std::int32_t(metrics.ascender >> 6);
    descent = std::int32_t(-metrics.descender >> 6);
    return;
  }
  // Each rounding is made once, from the design units: the size's own metrics are rounded
  // outwards one by one, which makes a face whose ascent and descent fill its em one pixel
  // taller than its character height and puts the baseline a pixel low. The cell height
  // is the rounded sum, so that such a face's cell is exactly its character height.
  const FT_Long unroundedAscent = FT_MulFix(ftFace->ascender, metrics.y_scale);
  const FT_Long unroundedHeight = FT_MulFix(ftFace->ascender - ftFace->descender, metrics.y_scale);
  ascent = std::int32_t((unroundedAscent + 32) >> 6);
  descent = std::int32_t((unroundedHeight + 32) >> 6) - ascent;
}

Font::~Font() {
  for (const OpenedFace& opened : faces) FT_Done_Face(static_cast<FT_Face>(opened.face));
  FT_Done_FreeType(static_cast<FT_Library>(library));
}

std::size_t Font::GlyphKeyHash::operator()(const GlyphKey& key) const {
  std::size_t hash = key.code * 131u + std::size_t(key.levels);
  for (const FixedPoint& value :
       {key.transform.eM11, key.transform.eM12, key.transform.eM21, key.transform.eM22}) {
    hash = hash * 1000003u ^ std::size_t(std::uint32_t(value.Raw()));
  }
  return hash;
}

std::optional<Font::GlyphPlace> Font::Place(std::uint16_t code, bool& lasting) const {
  lasting = true;
  auto known = places.find(code);
  if (known != places.end()) return known->second;
  std::optional<GlyphPlace> place;
  if (std::optional<char32_t> unicode = ShiftJisCharToUnicode(code)) {
    place = GlyphPlace{
        0, FT_Get_Char_Index(static_cast<FT_Face>(faces.front().face), FT_ULong(*unicode))};
    // A character the face lacks may be in another face of the same design.
    if (place->index == 0) {
      const platform::FontFileFor found = platform::FindFontFileFor(faces.front().file, *unicode);
      if (std::optional<std::size_t> other = found.file ? FaceAt(*found.file) : std::nullopt) {
        const FT_UInt index =
            FT_Get_Char_Index(static_cast<FT_Face>(faces[*other].face), FT_ULong(*unicode));
        if (index != 0) place = GlyphPlace{*other, index};
      } else {
        lasting = !found.mayArriveLater;
      }
    }
  }
  if (lasting) places.emplace(code, place);
  return place;
}

std::optional<std::size_t> Font::FaceAt(const platform::FontFile& file) const {
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (faces[i].file.path == file.path && faces[i].file.faceIndex == file.faceIndex) return i;
  }
  FT_Face opened = nullptr;
  if (OpenHostFontFace(static_cast<FT_Library>(library), file.path, file.faceIndex, &opened) != 0 ||
      FT_Set_Pixel_Sizes(opened, 0, FT_UInt(pixelHeight)) != 0) {
    if (opened) FT_Done_Face(opened);
    return std::nullopt;
  }
  faces.push_back({file, opened});
  return faces.size() - 1;
}

std::optional<std::int32_t> Font::Advance(std::uint16_t code) const {
  auto known = advances.find(code);
  if (known != advances.end()) return known->second;
  std::optional<std::int32_t> advance;
  bool lasting = true;
  if (std::optional<GlyphPlace> place = Place(code, lasting)) {
    auto* ftFace = static_cast<FT_Face>(faces[place->face].face);
    FT_Set_Transform(ftFace, nullptr, nullptr);
    if (FT_Load_Glyph(ftFace, place->index, FT_LOAD_DEFAULT) == 0) {
      advance = std::int32_t((ftFace->glyph->advance.x + 32) >> 6);
    }
  }
  if (lasting) advances.emplace(code, advance);
  return advance;
}

const GlyphBitmap* Font::Glyph(std::uint16_t code, std::int32_t levels,
                               const GlyphTransform& transform) const {
  const GlyphKey key{code, levels, transform};
  auto known = glyphs.find(key);
  if (known != glyphs.end()) return known->second ? &*known->second : nullptr;
  if (glyphs.size() >= kMaxKeptGlyphs) glyphs.clear();

  std::optional<GlyphBitmap> glyph;
  bool lasting = true;
  std::optional<GlyphPlace> place = Place(code, lasting);
  auto* ftFace = static_cast<FT_Face>(faces[place ? place->face : 0].face);
  FT_Matrix matrix = MatrixOf(transform);
  FT_Set_Transform(ftFace, &matrix, nullptr);
  const bool monochrome = levels == 1;
  // Grey glyphs come from the outlines, as a glyph outline request does; plain text may
  // use a face's own bitmaps.
  const FT_Int32 loadFlags = monochrome ? FT_LOAD_DEFAULT : FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
  if (place && levels > 0 && FT_Load_Glyph(ftFace, place->index, loadFlags) == 0 &&
      FT_Render_Glyph(ftFace->glyph, monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) ==
          0) {
    const FT_GlyphSlot slot = ftFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap made;
    made.width = std::int32_t(bitmap.width);
    made.height = std::int32_t(bitmap.rows);
    made.originX = slot->bitmap_left;
    made.originY = slot->bitmap_top;
    made.advance = std::int32_t((slot->advance.x + 32) >> 6);
    made.levels = levels;
    made.coverage.resize(std::size_t(made.width) * made.height);
    // A negative pitch means the rows are stored bottom-up; the top row is then last.
    const unsigned char* top =
        bitmap.pitch >= 0 ? bitmap.buffer
                          : bitmap.buffer - std::ptrdiff_t(bitmap.pitch) * (made.height - 1);
    for (std::int32_t r = 0; r < made.height; ++r) {
      const unsigned char* row = top + std::ptrdiff_t(bitmap.pitch) * r;
      std::uint8_t* out = &made.coverage[std::size_t(r) * made.width];
      for (std::int32_t k = 0; k < made.width; ++k) {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          out[k] = ((row[k >> 3] >> (7 - (k & 7))) & 1) ? std::uint8_t(levels) : 0;
        } else {
          out[k] = monochrome ? std::uint8_t(row[k] >= 128) : QuantisedLevel(row[k], levels);
        }
      }
    }
    glyph = std::move(made);
  }
  FT_Set_Transform(ftFace, nullptr, nullptr);
  if (!lasting) {
    passingGlyph = std::move(glyph);
    return passingGlyph ? &*passingGlyph : nullptr;
  }
  auto [stored, inserted] = glyphs.emplace(key, std::move(glyph));
  return stored->second ? &*stored->second : nullptr;
}

#include "gfx/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/platform.h"

std::unique_ptr<Font> Font::Create(std::string_view faceName, std::int32_t pixelHeight) {
  if (pixelHeight <= 0) return nullptr;
  std::optional<platform::FontFile> file = platform::FindFontFile(faceName);
  if (!file) return nullptr;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file->path.c_str(), file->faceIndex, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight)) != 0) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::string(faceName), pixelHeight, library, face));
}

Font::Font(std::string faceName, std::int32_t pixelHeight, void* library, void* face)
    : faceName(std::move(faceName)), pixelHeight(pixelHeight), library(library), face(face) {}

Font::~Font() {
  FT_Done_Face(static_cast<FT_Face>(face));
  FT_Done_FreeType(static_cast<FT_Library>(library));
}

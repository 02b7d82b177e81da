// A font: one face at one character height (em size in pixels), rendered by FreeType.
// Made by Font::Create for the window's default font and by Surface::MakeFont for the
// fonts a Surface owns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

  // The FreeType face (FT_Face), for the text routines of gfx/.
  void* Face() const { return face; }

 private:
  Font(std::string faceName, std::int32_t pixelHeight, void* library, void* face);

  std::string faceName;
  std::int32_t pixelHeight;
  void* library;  // FT_Library owned by this font
  void* face;     // FT_Face owned by this font
};

// Font lookup in the browser: the page has no installed fonts, only those the site ships:
// the part of the Japanese gothic that draws the game's own texts, in its first download
// (/fonts/game), and the slices with the rest of it, found for the characters the part
// lacks (platform/web/web_fonts.cpp). Run under node, as the tests are, the program sees
// the machine's own files, where the same gothic is installed whole.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/shift_jis.h"
#include "platform/files/host_font_face.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kFontFolders[] = {"/fonts/game", "/usr/share/fonts/opentype/ipafont-gothic"};

struct ShippedFace {
  FontFile file;
  std::string family;
  bool hasHiragana = false;
  long glyphCount = 0;
};

std::vector<ShippedFace> ReadFaces() {
  std::vector<ShippedFace> faces;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return faces;
  for (const char* folder : kFontFolders) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".ttf" || extension == ".ttc" || extension == ".otf")
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
      FT_Long faceCount = 1;
      for (FT_Long index = 0; index < faceCount; ++index) {
        FT_Face face = nullptr;
        if (OpenHostFontFace(library, path.string(), index, &face) != 0) break;
        faceCount = face->num_faces;
        faces.push_back({FontFile{path.string(), int(index)},
                         face->family_name ? face->family_name : "",
                         FT_Get_Char_Index(face, 0x3042) != 0, long(face->num_glyphs)});
        FT_Done_Face(face);
      }
    }
  }
  FT_Done_FreeType(library);
  return faces;
}

// The folders never change while the game runs: they are read once.
const std::vector<ShippedFace>& Faces() {
  static const std::vector<ShippedFace> faces = ReadFaces();
  return faces;
}

}  // namespace

std::optional<FontFile> FindFontFile(std::string_view faceName) {
  const std::string wanted = ShiftJisToUtf8(faceName);
  // The face asked for when a folder has it, else the gothic the site ships; of two files
  // of one face, the one with more glyphs.
  const std::vector<ShippedFace>& faces = Faces();
  const ShippedFace* best = nullptr;
  for (const std::string& family : {wanted, std::string("IPAGothic"), std::string()}) {
    for (const ShippedFace& face : faces) {
      if (face.hasHiragana && (family.empty() || face.family == family) &&
          (!best || face.glyphCount > best->glyphCount))
        best = &face;
    }
    if (best) return best->file;
  }
  return std::nullopt;
}

// The site's page supplies the slices of the face its first download carried only part of
// (platform/web/web_fonts.cpp). Programs without a page, the tests under node, have the
// machine's whole face from the start.
[[gnu::weak]] FontFileFor FindFontFileFor(const FontFile&, char32_t) { return {}; }

}  // namespace platform

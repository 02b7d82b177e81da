// Font lookup through fontconfig, shared by every backend.
#include <fontconfig/fontconfig.h>

#include <string>

#include "base/shift_jis.h"
#include "platform/platform.h"

namespace platform {
namespace {

// A character every usable face for the game's text must carry.
constexpr FcChar32 kHiraganaA = 0x3042;

std::optional<FontFile> FileOfPattern(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  FcCharSet* charset = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
      !FcCharSetHasChar(charset, kHiraganaA)) {
    return std::nullopt;
  }
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(file), index};
}

// The installed face whose family is exactly this name, if any.
std::optional<FontFile> ExactFamily(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_CHARSET, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  std::optional<FontFile> result;
  for (int i = 0; fonts && i < fonts->nfont && !result; ++i)
    result = FileOfPattern(fonts->fonts[i]);
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return result;
}

// The best match fontconfig offers for a pattern such as "monospace:lang=ja".
std::optional<FontFile> BestMatch(const char* description) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(description));
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult outcome = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &outcome);
  std::optional<FontFile> result;
  if (font) {
    result = FileOfPattern(font);
    FcPatternDestroy(font);
  }
  FcPatternDestroy(pattern);
  return result;
}

}  // namespace

std::optional<FontFile> FindFontFile(std::string_view faceName) {
  if (!FcInit()) return std::nullopt;
  if (auto exact = ExactFamily(ShiftJisToUtf8(faceName))) return exact;
  // The gothic we install follows the metrics of the classic Japanese system gothic.
  if (auto gothic = ExactFamily("IPAGothic")) return gothic;
  return BestMatch("monospace:lang=ja");
}

// An installed face is whole.
FontFileFor FindFontFileFor(const FontFile&, char32_t) { return {}; }

}  // namespace platform

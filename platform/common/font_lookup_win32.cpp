// Font lookup on Windows: the system's font folder and the player's own, read with
// FreeType, since the game draws with FreeType there too. The files are named by UTF-8
// paths and opened through the wide calls: the player's own folder lies under the user
// name, which may hold any character.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "platform/common/narrow_text_win32.h"
#include "platform/files/host_font_face.h"
#include "platform/platform.h"

namespace platform {
namespace {

struct InstalledFace {
  FontFile file;
  std::vector<std::string> families;  // UTF-8: the English name and the localised ones
  bool hasHiragana = false;
  bool fixedWidth = false;
};

// Family names as the font's name table gives them for Windows (UTF-16, big-endian).
void ReadFamilyNames(FT_Face face, std::vector<std::string>& families) {
  if (face->family_name) families.emplace_back(face->family_name);
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.platform_id != TT_PLATFORM_MICROSOFT || name.name_id != TT_NAME_ID_FONT_FAMILY)
      continue;
    std::wstring wide;
    for (FT_UInt b = 0; b + 1 < name.string_len; b += 2)
      wide.push_back(wchar_t(name.string[b] << 8 | name.string[b + 1]));
    families.push_back(NarrowOfWide(wide));
  }
}

// Reads the faces of the font files in `folder` whose names match `pattern`.
void ScanFolder(FT_Library library, const std::wstring& folder, const wchar_t* pattern,
                std::vector<InstalledFace>& faces) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring name = found.cFileName;
    std::transform(name.begin(), name.end(), name.begin(), ::towlower);
    if (!name.ends_with(L".ttf") && !name.ends_with(L".ttc") && !name.ends_with(L".otf")) continue;
    const std::string path = NarrowOfWide(folder + L"\\" + found.cFileName);
    if (path.empty()) continue;
    FT_Long faceCount = 1;
    for (FT_Long index = 0; index < faceCount; ++index) {
      FT_Face face = nullptr;
      if (OpenHostFontFace(library, path, index, &face) != 0) break;
      faceCount = face->num_faces;
      InstalledFace installed{FontFile{path, int(index)}, {}, false, false};
      ReadFamilyNames(face, installed.families);
      installed.hasHiragana = FT_Get_Char_Index(face, 0x3042) != 0;
      installed.fixedWidth = FT_IS_FIXED_WIDTH(face);
      faces.push_back(std::move(installed));
      FT_Done_Face(face);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

std::wstring SystemFontFolder() {
  wchar_t windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(windows, length) + L"\\Fonts";
}

// Fonts a player installed for themselves alone live here.
std::wstring UserFontFolder() {
  wchar_t local[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(local, length) + L"\\Microsoft\\Windows\\Fonts";
}

std::vector<InstalledFace> Scan(std::initializer_list<const wchar_t*> patterns) {
  std::vector<InstalledFace> all;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return all;
  for (const std::wstring& folder : {SystemFontFolder(), UserFontFolder()}) {
    if (folder.empty()) continue;
    for (const wchar_t* pattern : patterns) ScanFolder(library, folder, pattern, all);
  }
  FT_Done_FreeType(library);
  return all;
}

// The files of the usual Japanese gothic, read first: a system folder holds hundreds of
// fonts, and reading them all would hold up the start of the game.
const std::vector<InstalledFace>& UsualGothics() {
  static const std::vector<InstalledFace> faces = Scan({L"msgothic.ttc", L"ipag.ttf"});
  return faces;
}

// Every face in both folders, read once and only when needed.
const std::vector<InstalledFace>& InstalledFaces() {
  static const std::vector<InstalledFace> faces = Scan({L"*"});
  return faces;
}

std::optional<FontFile> Family(std::string_view utf8,
                               const std::vector<InstalledFace>& faces = InstalledFaces()) {
  for (const InstalledFace& face : faces) {
    if (!face.hasHiragana) continue;
    if (std::find(face.families.begin(), face.families.end(), utf8) != face.families.end())
      return face.file;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FontFile> FindFontFile(std::string_view faceName) {
  const std::string wanted = ShiftJisToUtf8(faceName);
  if (auto usual = Family(wanted, UsualGothics())) return usual;
  if (auto exact = Family(wanted)) return exact;
  // The usual Japanese gothics of Windows and the one we install on Linux, monospaced
  // first, as the game's layout expects.
  for (const char* gothic :
       {"MS Gothic", "IPAGothic", "BIZ UDGothic", "MS UI Gothic", "Yu Gothic", "Meiryo"}) {
    if (auto found = Family(gothic)) return found;
  }
  const std::vector<InstalledFace>& faces = InstalledFaces();
  for (bool wantFixed : {true, false}) {
    for (const InstalledFace& face : faces)
      if (face.hasHiragana && (face.fixedWidth || !wantFixed)) return face.file;
  }
  return std::nullopt;
}

// An installed face is whole.
FontFileFor FindFontFileFor(const FontFile&, char32_t) { return {}; }

}  // namespace platform

/*
 * Turns the game's backslash names into paths this system can open. HostPath builds the result
 * part by part, looking each part up in the folder made by those before it, so an early part
 * decides where later ones are sought. SetArtworkFolder changes state that HostPath reads on each
 * call; paths mapped earlier keep their old target.
 */
#include "platform/files/host_paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string& ArtworkFolder() {
  static std::string folder;
  return folder;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which bytes above 0x7F are where char is
           // signed.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The spelling of `part` inside `folder`: as given when it exists, else the one entry that
// matches it ignoring case, else as given.
std::string ExistingSpelling(const fs::path& folder, const std::string& part) {
  std::error_code error;
  if (fs::exists(folder / HostFsPath(part), error)) return part;
  // Before the first part the folder is empty, and an empty path cannot be listed, so "." stands
  // in.
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
  if (error) return part;
  for (const fs::directory_entry& entry : entries) {
    std::string name = Utf8Of(entry.path().filename());
    if (EqualIgnoringCase(name, part)) return name;
  }
  return part;
}

}  // namespace

std::string HostPath(std::string_view windowsPath) {
  std::string path(windowsPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.starts_with("./")) path.erase(0, 2);

  fs::path result;
  bool first = true;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      // Only the first real part is redirected: with the folder set to "/data/art", "RES\a.grk"
      // leads to "/data/art/a.grk", while "save\res" is looked up as spelled.
      if (first && !ArtworkFolder().empty() && EqualIgnoringCase(part, "res")) {
        result = HostFsPath(ArtworkFolder());
      } else {
        result /= HostFsPath(ExistingSpelling(result, part));
      }
      first = false;
    }
    start = end + 1;
  }
  return Utf8Of(result);
}

void SetArtworkFolder(std::string folder) { ArtworkFolder() = std::move(folder); }

bool PathExists(std::string_view windowsPath, bool wantDirectory) {
  std::error_code error;
  fs::file_status status = fs::status(HostFsPath(HostPath(windowsPath)), error);
  // A failed lookup answers false for either wantDirectory, so false does not prove the other kind
  // exists.
  if (error || !fs::exists(status)) return false;
  return fs::is_directory(status) == wantDirectory;
}

fs::path HostFsPath(std::string_view path) {
  // A char8_t string is UTF-8 by type: std::filesystem widens it as UTF-8 on Windows and
  // keeps its bytes elsewhere.
  return fs::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

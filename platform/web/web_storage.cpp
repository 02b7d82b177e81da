#include "platform/web/web_storage.h"

#include <filesystem>
#include <system_error>

#include "platform/web/web_page.h"

namespace fs = std::filesystem;

namespace platform::web {
namespace {

// What the folder holds, in a form that changes with any file written, added, renamed or
// removed there: the game's saves are whole files, so names, sizes and times suffice.
std::string FolderSignature() {
  std::string signature;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(kPlayerFolder, error)) {
    std::error_code entryError;
    signature += entry.path().filename().string();
    signature += '\0';
    signature +=
        std::to_string(entry.is_regular_file(entryError) ? entry.file_size(entryError) : 0);
    signature += '\0';
    signature += std::to_string(
        static_cast<long long>(entry.last_write_time(entryError).time_since_epoch().count()));
    signature += '\n';
  }
  return signature;
}

std::string& SavedSignature() {
  static std::string signature;
  return signature;
}

}  // namespace

bool LoadPlayerFolder() {
  const bool kept = tobimeku_page_load_storage(kPlayerFolder) != 0;
  SavedSignature() = FolderSignature();
  return kept;
}

void SaveStorageWhenChanged() {
  std::string now = FolderSignature();
  if (now == SavedSignature()) return;
  SavedSignature() = std::move(now);
  tobimeku_page_save_storage();
}

}  // namespace platform::web

#include "support/temp_directory.h"

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

TempDirectory::TempDirectory() : previous(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "tobimeku-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  path = pattern;
  fs::current_path(path);
}

TempDirectory::~TempDirectory() {
  std::error_code error;
  fs::current_path(previous, error);
  fs::remove_all(path, error);
}

void TempDirectory::CopyArtwork() const {
  fs::copy(fs::path(TOBIMEKU_SOURCE_DIR) / "res", path / "res", fs::copy_options::recursive);
}

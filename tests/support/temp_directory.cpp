#include "support/temp_directory.h"

#include <cstdlib>
#include <random>
#include <string>

namespace fs = std::filesystem;

TempDirectory::TempDirectory() : previous(fs::current_path()) {
  // A fresh folder of its own; create_directory fails on a name that exists, so two test
  // processes never share one (mkdtemp is not in every C library).
  std::random_device seed;
  std::mt19937_64 random(seed());
  std::error_code error;
  for (int attempt = 0; path.empty() && attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("tobimeku-test-" + std::to_string(random()));
    if (fs::create_directory(candidate, error)) path = candidate;
  }
  if (path.empty()) std::abort();
  fs::current_path(path);
}

TempDirectory::~TempDirectory() {
  std::error_code error;
  fs::current_path(previous, error);
  fs::remove_all(path, error);
}

void TempDirectory::CopyArtwork() const {
  // A run as another user may not reach the source tree; its runner then hands over a copy
  // of the artwork that user can read.
  const char* artwork = std::getenv("TOBIMEKU_TEST_ARTWORK");
  const fs::path from = artwork ? fs::path(artwork) : fs::path(TOBIMEKU_SOURCE_DIR) / "res";
  fs::copy(from, path / "res", fs::copy_options::recursive);
}

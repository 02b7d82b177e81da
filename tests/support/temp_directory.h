// A fresh working directory for one test: created empty, entered, and removed afterwards
// (the previous working directory is restored).
#pragma once

#include <filesystem>
#include <string>

class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path; }
  // Copies the project's nine artwork files (and the icon) into ./res.
  void CopyArtwork() const;

 private:
  std::filesystem::path previous;
  std::filesystem::path path;
};

// What both loader fuzz targets share: the loaders read files, so each input is written
// to one temporary file of this process and loaded from there.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The path of this process's input file, made once and removed at exit.
inline const std::string& FuzzInputPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/tobimeku_fuzz_XXXXXX";
    const int descriptor = mkstemp(pattern);
    if (descriptor < 0) std::abort();
    close(descriptor);
    std::string made = pattern;
    static const std::string removed = made;
    std::atexit([] { std::remove(removed.c_str()); });
    return made;
  }();
  return path;
}

inline void WriteFuzzInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(FuzzInputPath().c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

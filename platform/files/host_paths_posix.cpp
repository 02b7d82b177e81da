// The POSIX forms of the host path helpers: paths are the file system's own bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/host_paths.h"

std::FILE* OpenHostFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool CanCreateFilesIn(const std::string& folder) {
  const std::string stem = folder + "/.tobimeku-write-check." + std::to_string(::getpid()) + ".";
  for (int number = 0; number < 100; ++number) {
    const std::string probe = stem + std::to_string(number);
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
      ::close(descriptor);
      ::unlink(probe.c_str());
      return true;
    }
    // Another file of that name (left by a copy that was killed): try the next name.
    if (errno != EEXIST) return false;
  }
  return false;
}

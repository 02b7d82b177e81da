// The POSIX forms of the host path helpers: paths are the file system's own bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/host_paths.h"

std::FILE* OpenRegularFileForReading(const std::string& path) {
  // Without O_NONBLOCK, opening a pipe waits for a writer that may never come.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  std::FILE* file = nullptr;
  // A plain file's reads never wait; the stream is a blocking one all the same, as fopen's.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flags != -1 &&
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    file = ::fdopen(descriptor, "rb");
  }
  if (!file) ::close(descriptor);
  return file;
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

#include "ranking/record_file_keeping.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/files/host_paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeptNames = 1000;

// A run of decimal digits at the start of `text`, taken off it; nullopt when there is none
// or it is too long for a process id. A long has only 32 bits on Windows, where the writer
// never names a larger number.
std::optional<long> TakeNumber(std::string_view& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) value = value * 10 + std::uint64_t(text[i] - '0');
  if (value > std::uint64_t(std::numeric_limits<long>::max())) return std::nullopt;
  text.remove_prefix(digits);
  return long(value);
}

// "<path>.bad" for number 0, else "<path>.bad.<number>", appended in order into one string.
// Putting "." in front of the number's string would copy within that string, a copy GCC 12
// cannot bound when optimising (it warns of an overlap, -Wrestrict).
std::string KeptName(const std::string& path, int number) {
  const std::string digits = number == 0 ? std::string() : std::to_string(number);
  std::string kept;
  kept.reserve(path.size() + 5 + digits.size());
  kept += path;
  kept += ".bad";
  if (!digits.empty()) {
    kept += '.';
    kept += digits;
  }
  return kept;
}

}  // namespace

std::optional<std::string> KeepAside(const std::string& path, const FileOps& ops) {
  for (int number = 0; number < kKeptNames; ++number) {
    const std::string kept = KeptName(path, number);
    if (ops.renameWithoutReplacing(path.c_str(), kept.c_str()) == 0) {
      ops.flushFolder(path.c_str());
      return kept;
    }
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<long> TemporaryFileProcess(std::string_view name, std::string_view fileName) {
  if (!name.starts_with(fileName)) return std::nullopt;
  name.remove_prefix(fileName.size());
  if (!name.starts_with(kTemporaryInfix)) return std::nullopt;
  name.remove_prefix(kTemporaryInfix.size());
  const std::optional<long> process = TakeNumber(name);
  if (!process || !name.starts_with('.')) return std::nullopt;
  name.remove_prefix(1);
  if (!TakeNumber(name)) return std::nullopt;
  if (name.starts_with('.')) {
    name.remove_prefix(1);
    if (!TakeNumber(name)) return std::nullopt;
  }
  if (!name.empty()) return std::nullopt;
  return process;
}

void RemoveStaleTemporaries(const std::string& path, const FileOps& ops) {
  const fs::path file = HostFsPath(path);
  const std::string fileName = Utf8Of(file.filename());
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  // Removed after the listing, so that removing never disturbs the listing itself.
  std::vector<std::string> stale;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = Utf8Of(entry.path().filename());
    const std::optional<long> process = TemporaryFileProcess(name, fileName);
    if (!process) continue;
    const std::string candidate = Utf8Of(entry.path());
    const std::optional<double> age = RegularFileAgeSeconds(candidate);
    if (!age) continue;  // a link, a folder or anything else is not one of ours
    if (!IsLiveProcess(*process) || *process == OwnProcessId() ||
        *age > kStaleTemporaryAgeSeconds) {
      stale.push_back(candidate);
    }
  }
  for (const std::string& candidate : stale) ops.remove(candidate.c_str());
}

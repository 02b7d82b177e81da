// Any bytes as a record file: reading them either refuses the file or fills the table,
// never reads outside the bytes, and a table read from any file is written back and read
// again unchanged (so loading and saving never drift or corrupt the ranking).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ranking/ranking_entry.h"
#include "ranking/record_scramble.h"
#include "ranking/record_text.h"

namespace {

bool SameEntries(const RankingEntries& a, const RankingEntries& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(a[i].name, b[i].name, sizeof a[i].name) != 0 || a[i].points != b[i].points ||
        a[i].clearSeconds != b[i].clearSeconds || a[i].accuracy != b[i].accuracy) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, without the NUL the file reader adds, so that AddressSanitizer sees
  // any read past the bytes.
  auto bytes = std::make_unique<std::uint8_t[]>(size);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  RankingEntries entries{};
  if (!ParseRecordFileBytes(std::span(bytes.get(), size), entries)) {
    if (!SameEntries(entries, RankingEntries{})) std::abort();  // a refused file changes nothing
    return 0;
  }
  for (const RankingEntry& entry : entries) {
    if (entry.name[kRankingNameLimit] != '\0') std::abort();
  }

  std::string written = FormatRecordText(entries);
  written.push_back('\0');
  Scramble(std::span(reinterpret_cast<std::uint8_t*>(written.data()), written.size()));
  RankingEntries reread{};
  if (!ParseRecordFileBytes(
          std::span(reinterpret_cast<std::uint8_t*>(written.data()), written.size()), reread) ||
      !SameEntries(entries, reread)) {
    std::abort();
  }
  return 0;
}

#include "ranking/record_file_reader.h"

#include <span>
#include <utility>

#include "platform/files/host_files.h"
#include "ranking/record_text.h"

RecordFileState ReadRecordFile(const std::string& path, RecordBuffer& buffer,
                               RankingEntries& entries, std::optional<RecordFileBytes>* asOnDisk) {
  if (asOnDisk) asOnDisk->reset();
  std::size_t size = 0;
  switch (ReadRegularFile(path, kRecordFileSizeLimit, buffer, size)) {
    case ReadOutcome::Missing:
      return RecordFileState::Missing;
    case ReadOutcome::CannotOpen:
      return RecordFileState::Unreadable;
    case ReadOutcome::Read:
      break;
    default:
      return RecordFileState::Unusable;
  }
  if (size == 0) return RecordFileState::Empty;
  // Taken before parsing, which unscrambles the buffer in place.
  std::optional<RecordFileBytes> bytes;
  if (asOnDisk) bytes.emplace(buffer.get(), buffer.get() + size);
  // The buffer's extra byte is the NUL that ends an unterminated text.
  if (!ParseRecordFileBytes(std::span(buffer.get(), size + 1), entries)) {
    return RecordFileState::Unusable;
  }
  if (asOnDisk) *asOnDisk = std::move(bytes);
  return RecordFileState::Loaded;
}

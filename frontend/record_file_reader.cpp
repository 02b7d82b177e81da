/*
 * Reads the record file into the caller's buffer, parses it into the entries and reports the
 * result as a RecordFileState, so that a caller can tell a missing file from an unreadable, empty
 * or unusable one.
 */
#include "frontend/record_file_reader.h"

#include <span>

#include "frontend/host_files.h"
#include "frontend/record_text.h"

RecordFileState ReadRecordFile(const std::string& path, RecordBuffer& buffer,
                               RankingEntries& entries) {
  std::size_t size = 0;
  switch (ReadRegularFile(path, kRecordFileSizeLimit, buffer, size)) {
    case ReadOutcome::Missing:
      return RecordFileState::Missing;
    case ReadOutcome::CannotOpen:
      return RecordFileState::Unreadable;
    case ReadOutcome::Read:
      break;
    // The remaining read outcomes share one state with text the parser rejects.
    default:
      return RecordFileState::Unusable;
  }
  if (size == 0) return RecordFileState::Empty;
  // The buffer's extra byte is the NUL that ends an unterminated text.
  return ParseRecordFileBytes(std::span(buffer.get(), size + 1), entries)
             ? RecordFileState::Loaded
             : RecordFileState::Unusable;
}

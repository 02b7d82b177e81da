#include "ranking/record_file_saving.h"

#include <cerrno>

#include "ranking/record_file_keeping.h"
#include "ranking/record_file_reader.h"

namespace {

// What the save may do with what lies at the file's place.
enum class Verdict { Replace, KeepAsideFirst, Refuse };

// `savedRankingCameFromIt`: a record file there is the one the ranking being saved came from.
Verdict Judge(RecordFileState state, bool savedRankingCameFromIt, const PathFacts& facts,
              bool reachedThroughLink) {
  switch (state) {
    case RecordFileState::Missing:
      return Verdict::Replace;
    case RecordFileState::Unreadable:
      return Verdict::Refuse;
    case RecordFileState::Empty:
      return facts.writable ? Verdict::Replace : Verdict::Refuse;
    case RecordFileState::Loaded:
      if (savedRankingCameFromIt) return facts.writable ? Verdict::Replace : Verdict::Refuse;
      break;  // it may hold results the ranking being saved does not
    case RecordFileState::Unusable:
      break;
  }
  switch (facts.kind) {
    case PathKind::RegularFile:
      // A file the player made read-only stays untouched, damaged or not.
      return facts.writable ? Verdict::KeepAsideFirst : Verdict::Refuse;
    case PathKind::Folder:
    case PathKind::Other:
      // Only under the record file's own name: a link may lead anywhere.
      return reachedThroughLink ? Verdict::Refuse : Verdict::KeepAsideFirst;
    default:
      return Verdict::Refuse;
  }
}

}  // namespace

bool SaveRecordFile(const std::string& path, std::span<const std::uint8_t> bytes,
                    const std::optional<RecordFileBytes>& cameFrom, const FileOps& ops) {
  const std::optional<std::string> target = FollowLinks(path);
  if (!target) {
    errno = ELOOP;
    return false;
  }

  RecordBuffer scratchBuffer;
  RankingEntries scratchEntries{};
  std::optional<RecordFileBytes> onDisk;
  const RecordFileState state = ReadRecordFile(*target, scratchBuffer, scratchEntries, &onDisk);
  const PathFacts facts = InspectPath(*target);
  Replacement replacement;
  // Compared byte for byte: the same bytes hold nothing the ranking lacks, whoever wrote
  // them; any other record file is kept, even one that lists the same results, which
  // costs a spare file and never a result.
  const bool savedRankingCameFromIt = onDisk.has_value() && onDisk == cameFrom;
  switch (Judge(state, savedRankingCameFromIt, facts, *target != path)) {
    case Verdict::Refuse:
      errno = EACCES;
      return false;
    case Verdict::KeepAsideFirst:
      replacement.beforeRename = [&] { return KeepAside(*target, ops).has_value(); };
      break;
    case Verdict::Replace:
      // Nothing in the file is missing from the ranking being saved, so where no new file
      // can be made beside it, it may be written in place.
      replacement.inPlaceWhenFolderRefuses = facts.kind == PathKind::RegularFile;
      if (onDisk) replacement.bytesNow = *onDisk;
      break;
  }
  // Only a save that goes ahead touches the folder.
  RemoveStaleTemporaries(*target, ops);
  if (facts.kind == PathKind::RegularFile) replacement.original = &facts;
  return ReplaceFileAtomically(*target, bytes, ops, replacement);
}

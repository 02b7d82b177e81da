// What a save does beside the record file: it keeps a file that did not load under a name
// of its own instead of writing over it, and it clears away the temporary files that saves
// killed midway left behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ranking/record_file_writer.h"

// Moves what is at `path` to "<path>.bad", or to the first free "<path>.bad.1" up to
// "<path>.bad.999", never replacing anything; the name it now has, or nullopt when it could
// not be moved.
std::optional<std::string> KeepAside(const std::string& path, const FileOps& ops);

// The process id in `name` when it is the name of one of this program's temporary files
// for the file `fileName`: "<fileName>.tmp.<process id>.<number>", or the earlier writer's
// "<fileName>.tmp.<process id>.<number>.<attempt>"; nullopt for any other name.
std::optional<long> TemporaryFileProcess(std::string_view name, std::string_view fileName);

// How old a temporary file of a running process must be before it counts as stale: a save
// takes milliseconds, so one this old belongs to a process whose id has been reused.
inline constexpr double kStaleTemporaryAgeSeconds = 3600;

// Removes the temporary files for `path` in its folder that no save is writing any more:
// plain files whose process no longer runs, whose process is this one (it writes none while
// it clears), or that are older than kStaleTemporaryAgeSeconds. Nothing else is touched.
void RemoveStaleTemporaries(const std::string& path, const FileOps& ops);

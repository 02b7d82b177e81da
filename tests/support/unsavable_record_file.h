// A record file in `folder` that no save can replace, even for root: on POSIX a link into
// a folder that does not exist; on Windows, where links need a privilege, a read-only file
// of the default ranking, which the game leaves untouched. The guard makes the read-only
// file deletable again so that the test's folder can be removed.
#pragma once

#include <filesystem>
#include <system_error>

#include "ranking/ranking_table.h"

class UnsavableRecordFile {
 public:
  explicit UnsavableRecordFile(const std::filesystem::path& folder) : path_(folder / "record.rck") {
#ifdef _WIN32
    RankingTable table;
    table.SetDefaults();
    RecordBuffer buffer;
    table.Save(buffer, path_.string());
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
#else
    std::filesystem::create_symlink("missing-folder/record.rck", path_);
#endif
  }
  ~UnsavableRecordFile() {
#ifdef _WIN32
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
#endif
  }
  UnsavableRecordFile(const UnsavableRecordFile&) = delete;
  UnsavableRecordFile& operator=(const UnsavableRecordFile&) = delete;

 private:
  std::filesystem::path path_;
};

// A table of places for the record file, each run through a whole Game on the headless
// backend: the place is laid out in a fresh working directory, the Game starts on it, a new
// first entry is made, other programs may change the place while it plays, and the Game
// ends and saves. Each row says what the player sees and what the folder holds afterwards,
// so that a row shows whether anything the player had was lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ranking/ranking_test_files.h"

inline const std::string kOldText = "[record]old,3,2,1:none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0";
inline const std::string kOldFile = ScrambledFile(kOldText);
// A ranking the game did not read when it started: one another program puts in place while
// the game runs (a restored backup, a copy synchronised from another computer).
inline const std::string kOtherFile =
    ScrambledFile("[record]other,7,6,5:none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0");
// A foreign file: the header differs in one letter.
inline const std::string kDamagedFile = ScrambledFile("[Record]old,3,2,1:none,0,0,0");
inline constexpr char kSaveFailed[] = "ランキングファイルの保存に失敗しました";

// A record file grown to 4 GiB (sparse on the file systems that allow it): far past any
// size the game reads.
inline constexpr std::uintmax_t kHugeFileSize = std::uintmax_t(4) << 30;
// That the file at `path` is the huge record file, compared without reading it whole.
void ExpectHugeRecordFile(const std::filesystem::path& path);

// The first entry of the record file at `path`, or nullopt when it does not load.
std::optional<std::string> FirstNameIn(const std::filesystem::path& path);

struct Place {
  const char* name;
  std::function<void()> make;  // lays out the place in the working directory
  bool loads;                  // the Game starts with the file's ranking, not the defaults
  bool saved;                  // no message at the end
  const char* newFileAt;       // where the new ranking is afterwards (null: nowhere)
  std::vector<std::string> folderAfter;          // the working directory's names afterwards
  std::function<void()> check;                   // where the old bytes are, and anything else
  std::function<void()> whilePlaying = nullptr;  // what other programs do before the end
};

// Starts a Game on the place, gives it a new first entry and ends it.
void RunGame(const Place& place);

/*
 * Takes one row of the place table through a whole Game and compares the ranking, the message
 * boxes and the folder with what the row promises; the two helpers look at a record file without a
 * Game.
 */
#include "support/record_file_places.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "game/game.h"
#include "platform/headless/headless.h"
#include "ranking/ranking_table.h"
#include "support/temp_directory.h"

void ExpectHugeRecordFile(const std::filesystem::path& path) {
  EXPECT_EQ(std::filesystem::file_size(path), kHugeFileSize);
  // Only the old bytes at the front are compared; the rest is covered by the size check.
  std::string head(kOldFile.size(), '\0');
  std::ifstream(path, std::ios::binary).read(head.data(), std::streamsize(head.size()));
  EXPECT_EQ(head, kOldFile);
}

std::optional<std::string> FirstNameIn(const std::filesystem::path& path) {
  RankingTable table;
  RecordBuffer buffer;
  if (!table.Load(buffer, path.string())) return std::nullopt;
  return std::string(table.entries[0].name);
}

void RunGame(const Place& place) {
  SCOPED_TRACE(place.name);
  headless::Reset();
  TempDirectory directory;
  place.make();

  auto game = std::make_unique<Game>();
  EXPECT_STREQ(game->ranking.entries[0].name, place.loads ? "old" : "none");
  game->ranking.Insert(1, 5000, 9, 99);
  game->ranking.SetName(1, "new");
  if (place.whilePlaying) place.whilePlaying();
  // The answer is queued before the Game is destroyed, because the save and its failure message
  // come during that destruction.
  if (!place.saved) headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  game.reset();

  if (place.saved) {
    EXPECT_TRUE(headless::ShownMessageBoxes().empty());
  } else {
    ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(headless::ShownMessageBoxes()[0].text, kSaveFailed);
  }
  if (place.newFileAt) {
    EXPECT_EQ(FirstNameIn(place.newFileAt), "new");
  }
  EXPECT_EQ(FolderContents("."), place.folderAfter);
  if (place.check) place.check();
  headless::Reset();
}

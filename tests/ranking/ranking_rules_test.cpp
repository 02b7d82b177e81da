// The ranking's rules: which rank a result reaches, how a new result enters the table and
// how its name is stored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/shift_jis.h"
#include "ranking/ranking_table.h"

namespace {

// Gives every entry values derived from its index, so a test can tell where an entry came from:
// the third is "p3" with 30 seconds and accuracy 88. The list may hold at most kRankingPlaces
// points, as the index is not checked.
RankingTable TableWithPoints(std::initializer_list<std::int32_t> points) {
  RankingTable table;
  int i = 0;
  for (std::int32_t p : points) {
    RankingEntry& entry = table.entries[i];
    std::snprintf(entry.name, sizeof entry.name, "p%d", i + 1);
    entry.points = p;
    entry.clearSeconds = 10 * (i + 1);
    entry.accuracy = 90 - i;
    ++i;
  }
  return table;
}

std::string NameOf(const RankingEntry& entry) {
  // strnlen stops at the end of the array, so a name without a NUL is not read past its field.
  return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

// 399 is below 500 and both 400s, so the first place not above it is the fourth. Rank 0 means that
// no place is reached, as for -21.
TEST(RankingRules, RankForFindsTheFirstPlaceNotAboveThePoints) {
  const RankingTable table = TableWithPoints({500, 400, 400, 100, -20});
  const struct {
    std::int32_t points;
    int rank;
  } cases[] = {
      {501, 1},       {500, 1},  // equal points rank above the older entry
      {499, 2},       {400, 2}, {399, 4}, {100, 4},
      {0, 5},         {-20, 5}, {-21, 0},  // fewer than all five
      {INT32_MIN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(table.RankFor(c.points), c.rank) << c.points;

  RankingTable defaults;
  defaults.SetDefaults();
  EXPECT_EQ(defaults.RankFor(0), 1) << "every result ranks first against the defaults";
}

// The old last entry, p5, drops out, and the new entry has an empty name until SetName is called.
TEST(RankingRules, InsertMovesTheLowerEntriesDown) {
  RankingTable table = TableWithPoints({500, 400, 300, 200, 100});
  table.Insert(1, 900, 61, 77);
  const char* names[] = {"", "p1", "p2", "p3", "p4"};
  const std::int32_t points[] = {900, 500, 400, 300, 200};
  for (int i = 0; i < kRankingPlaces; ++i) {
    EXPECT_EQ(NameOf(table.entries[i]), names[i]);
    EXPECT_EQ(table.entries[i].points, points[i]);
  }
  EXPECT_EQ(table.entries[0].clearSeconds, 61);
  EXPECT_EQ(table.entries[0].accuracy, 77);
  // Whole entries move, times and accuracies with their names.
  EXPECT_EQ(table.entries[4].clearSeconds, 40);
  // p4 got 90 - 3 = 87 at index 3; p5's 86 here would mean it had not been overwritten.
  EXPECT_EQ(table.entries[4].accuracy, 87);
}

TEST(RankingRules, InsertAtFiveOverwritesOnlyTheLastPlace) {
  RankingTable table = TableWithPoints({500, 400, 300, 200, 100});
  table.Insert(5, 150, 9, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(NameOf(table.entries[i]), "p" + std::to_string(i + 1));
  EXPECT_EQ(NameOf(table.entries[4]), "");
  EXPECT_EQ(table.entries[4].points, 150);
  EXPECT_EQ(table.entries[4].clearSeconds, 9);
  EXPECT_EQ(table.entries[4].accuracy, 8);
}

TEST(RankingRules, RanksOutsideOneToFiveChangeNothing) {
  const RankingTable before = TableWithPoints({500, 400, 300, 200, 100});
  // 0 is also what RankFor returns for a result without a place.
  for (int rank : {0, 6, -1}) {
    RankingTable table = TableWithPoints({500, 400, 300, 200, 100});
    table.Insert(rank, 1, 1, 1);
    table.SetName(rank, "x");
    for (int i = 0; i < kRankingPlaces; ++i) {
      // Comparing whole entries also catches a change behind the name's NUL.
      EXPECT_EQ(std::memcmp(&table.entries[i], &before.entries[i], sizeof(RankingEntry)), 0);
    }
  }
}

// Nineteen bytes would split the tenth kana, so 18 stay; with "A" in front, 1 + 18 fills the limit
// exactly. A NUL inside the given name ends it.
TEST(RankingRules, SetNameKeepsAtMost19BytesOfWholeCharacters) {
  const std::string kana = ShiftJis("あいうえおかきくけこ");  // 20 bytes
  const struct {
    std::string given;
    std::string stored;
  } cases[] = {
      {"short", "short"},
      {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRS"},
      {kana, kana.substr(0, 18)},
      {"A" + kana, "A" + kana.substr(0, 18)},
      {std::string("ab\0cd", 5), "ab"},
      {"", ""},
  };
  for (const auto& c : cases) {
    RankingTable table = TableWithPoints({5, 4, 3, 2, 1});
    // Rank 3 is index 2, which held "p3", so the empty name must replace an existing one.
    table.SetName(3, c.given);
    EXPECT_EQ(NameOf(table.entries[2]), c.stored);
  }
}

}  // namespace

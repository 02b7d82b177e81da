// Names as the player types them (UTF-8) and as the ranking stores them (Shift-JIS):
// nothing a player types can break the record file.
#include "ranking/ranking_name.h"

#include <gtest/gtest.h>

#include <string>

#include "base/shift_jis.h"
#include "ranking/ranking_table.h"
#include "support/temp_directory.h"

namespace {

TEST(RankingName, TypedTextBecomesASafeShiftJisName) {
  const struct {
    const char* name;
    std::string typed;
    std::string stored;
  } cases[] = {
      {"plain ASCII", "Alice", "Alice"},
      {"Japanese", "名前をここに入力", ShiftJis("名前をここに入力")},
      {"comma becomes the half-width ideographic comma", "a,b,", ShiftJis("a､b､")},
      {"full-width comma stays", "a，b", ShiftJis("a，b")},
      {"colon stays", "a:b", "a:b"},
      {"control characters dropped",
       "a\tb\nc\x1F\x7F"
       "d",
       "abcd"},
      {"C1 control dropped",
       "a\xC2\x85"
       "b",
       "ab"},
      {"wave dash as input methods type it", "〜", ShiftJis("～")},
      {"half-width katakana", "ｱｲｳ", ShiftJis("ｱｲｳ")},
      {"no Shift-JIS form", "é😀x", ShiftJis("？？x")},
      {"not UTF-8",
       "a\xFF"
       "b\xE3\x81",
       ShiftJis("a？b？？")},
      {"nothing left", "\t\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NameForRecord(c.typed), c.stored) << c.name;
}

// The name limit is told to the player in characters: a half-width one is one byte, a
// full-width one two. What the player typed keeps that length when stored.
TEST(RankingName, ATypedNameKeepsItsLengthInShiftJis) {
  const struct {
    const char* typed;
    std::size_t bytes;
  } cases[] = {
      {"Yamada,Taro12345", 16},  // sixteen half-width characters, one of them a comma
      {",,,,,,,,,,,,,,,,", 16},
      {"ﾔﾏﾀﾞ,ﾀﾛｳ", 8},  // half-width katakana
      {"山田,太郎", 9},
      {"名前をここに入力", 16},  // eight full-width characters
      {"a，b", 4},               // a full-width comma stays full-width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(NameForRecord(c.typed).size(), c.bytes);
    EXPECT_EQ(NameForRecord(c.typed).size(), ShiftJis(c.typed).size()) << "as typed";
  }
}

// Whatever is typed, the stored name comes back from the file as it went in, and the
// other entries are not disturbed.
TEST(RankingName, SanitisedNamesSurviveTheRecordFile) {
  TempDirectory directory;
  const std::string path = (directory.Path() / "record.rck").string();
  // One name per place, so the list needs at least kRankingPlaces elements.
  const std::string typed[] = {"a,b", "x\x1Fy", "c:d,e", "é,", "\xC2\x9F,,"};
  RankingTable table;
  table.SetDefaults();
  for (int i = 0; i < kRankingPlaces; ++i) {
    table.Insert(i + 1, 100 - i, 10 + i, 90 - i);
    // The name is set after Insert, which leaves the new entry's name empty. The last round stores
    // 96 points, 14 seconds and accuracy 86.
    table.SetName(i + 1, NameForRecord(typed[i]));
  }
  RecordBuffer buffer;
  ASSERT_TRUE(table.Save(buffer, path));
  // A second table, so that the values checked below can come only from the file.
  RankingTable loaded;
  ASSERT_TRUE(loaded.Load(buffer, path));
  for (int i = 0; i < kRankingPlaces; ++i) {
    SCOPED_TRACE(typed[i]);
    EXPECT_EQ(std::string(loaded.entries[i].name), NameForRecord(typed[i]));
    EXPECT_EQ(loaded.entries[i].points, 100 - i);
    EXPECT_EQ(loaded.entries[i].clearSeconds, 10 + i);
    EXPECT_EQ(loaded.entries[i].accuracy, 90 - i);
  }
}

// The limit counts bytes: in "a" plus two kana with limit 4, the second kana would end at byte 5,
// so three bytes remain. A first byte without a valid second byte ends the prefix, even far below
// the limit.
TEST(RankingName, WholeCharacterPrefixNeverSplitsACharacter) {
  const std::string kana = ShiftJis("あい");  // 4 bytes
  const struct {
    std::string text;
    std::size_t limit;
    std::string prefix;
  } cases[] = {
      {"abc", 19, "abc"},
      {"abcdef", 4, "abcd"},
      {kana, 4, kana},
      {kana, 3, kana.substr(0, 2)},
      {"a" + kana, 4, "a" + kana.substr(0, 2)},
      {"ab\x82", 19, "ab"},
      {"", 5, ""},
      {"ab\x81,cd", 19, "ab"},
      {"x\xe0\x7fy", 19, "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(WholeCharacterPrefix(c.text, c.limit), c.prefix);
}

}  // namespace

// The record file: its bytes, saving and loading again, and what loading makes of
// foreign, short, long and damaged files.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "base/shift_jis.h"
#include "ranking/ranking_table.h"
#include "ranking/record_text.h"
#include "ranking_test_files.h"
#include "support/temp_directory.h"

namespace {

const char kDefaultText[] = "[record]none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0:none,0,0,0";

std::string NameOf(const RankingEntry& entry) {
  return std::string(entry.name, strnlen(entry.name, sizeof entry.name));
}

void ExpectEntry(const RankingEntry& entry, const std::string& name, std::int32_t points,
                 std::int32_t seconds, std::int32_t accuracy) {
  EXPECT_EQ(NameOf(entry), name);
  EXPECT_EQ(entry.points, points);
  EXPECT_EQ(entry.clearSeconds, seconds);
  EXPECT_EQ(entry.accuracy, accuracy);
  // Whatever follows the name inside its 20 bytes is NUL, so the name is always terminated.
  for (std::size_t i = name.size(); i < sizeof entry.name; ++i) EXPECT_EQ(entry.name[i], 0);
}

RankingTable Defaults() {
  RankingTable table;
  table.SetDefaults();
  return table;
}

class RecordFile : public ::testing::Test {
 protected:
  std::string Path() const { return (directory.Path() / "record.rck").string(); }
  void WriteRecordText(std::string_view text) const { WriteBytes(Path(), ScrambledFile(text)); }

  TempDirectory directory;
  RecordBuffer buffer;
};

TEST_F(RecordFile, DefaultTableIsWrittenAsTheScrambledDefaultTextAndOneNul) {
  ASSERT_TRUE(Defaults().Save(buffer, Path()));
  const std::string bytes = ReadBytes(Path());
  EXPECT_EQ(bytes, ScrambledFile(kDefaultText));
  EXPECT_EQ(bytes.find("record"), std::string::npos) << "the text is stored scrambled";

  RankingTable loaded;
  ASSERT_TRUE(loaded.Load(buffer, Path()));
  for (const RankingEntry& entry : loaded.entries) ExpectEntry(entry, "none", 0, 0, 0);
  // Load leaves the unscrambled text in the work buffer.
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer.get()), kDefaultText);
}

TEST_F(RecordFile, SaveAndLoadReproduceEveryEntry) {
  // 16-byte Shift-JIS names, among them characters whose second byte is "\" or "|", a
  // half-width katakana name, a name with ":" and extreme numbers.
  const std::string names[] = {ShiftJis("ソ表能予十申貼構"), ShiftJis("あいうえおかきく"),
                               ShiftJis("ｱｲｳｴｵ:ｶｷｸ"), "a:b::c", ""};
  RankingTable table;
  const std::int32_t numbers[][3] = {
      {INT_MAX, 1, 100}, {1666, 60, 100}, {500, 100, 50}, {-5, 0, -1}, {INT_MIN, INT_MAX, 0}};
  for (int i = 0; i < kRankingPlaces; ++i) {
    table.SetName(i + 1, names[i]);
    table.entries[i].points = numbers[i][0];
    table.entries[i].clearSeconds = numbers[i][1];
    table.entries[i].accuracy = numbers[i][2];
  }
  ASSERT_EQ(names[0].size(), 16u);
  ASSERT_TRUE(table.Save(buffer, Path()));

  RankingTable loaded = Defaults();
  ASSERT_TRUE(loaded.Load(buffer, Path()));
  for (int i = 0; i < kRankingPlaces; ++i) {
    SCOPED_TRACE(i);
    ExpectEntry(loaded.entries[i], names[i], numbers[i][0], numbers[i][1], numbers[i][2]);
  }
}

TEST_F(RecordFile, UnusableFilesLeaveTheTableUnchanged) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"unscrambled copy", std::string(kDefaultText) + '\0'},
      {"header of another program", ScrambledFile("[recordx]a,1,2,3")},
      {"header cut short", ScrambledFile("[record")},
      {"only the NUL", std::string(1, '\0')},
      {"NUL before the header ends", ScrambledFile("[rec") + ScrambledFile("ord]a,1,2,3")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path(), c.bytes);
    RankingTable table = Defaults();
    EXPECT_FALSE(table.Load(buffer, Path()));
    for (const RankingEntry& entry : table.entries) ExpectEntry(entry, "none", 0, 0, 0);
  }
  std::filesystem::remove(Path());
  RankingTable table = Defaults();
  EXPECT_FALSE(table.Load(buffer, Path())) << "no file";
  std::filesystem::create_directory(Path());
  EXPECT_FALSE(table.Load(buffer, Path())) << "a folder in its place";
}

TEST_F(RecordFile, HeaderAloneLoadsEmptyEntries) {
  WriteRecordText("[record]");
  RankingTable table;
  ASSERT_TRUE(table.Load(buffer, Path()));
  for (const RankingEntry& entry : table.entries) ExpectEntry(entry, "", 0, 0, 0);
}

TEST_F(RecordFile, RecordsAfterTheFifthAreIgnored) {
  WriteRecordText("[record]a,5,1,1:b,4,1,1:c,3,1,1:d,2,1,1:e,1,1,1:f,0,9,9:g,0,9,9");
  RankingTable table;
  ASSERT_TRUE(table.Load(buffer, Path()));
  const char* names[] = {"a", "b", "c", "d", "e"};
  for (int i = 0; i < kRankingPlaces; ++i) ExpectEntry(table.entries[i], names[i], 5 - i, 1, 1);
}

// A file with the right header is accepted however it goes on: the fields that can be read
// are stored, the places no record reaches keep what they held (here the defaults).
TEST_F(RecordFile, DamagedFileWithTheRightHeaderFillsWhatItCan) {
  struct Expected {
    std::string name;
    std::int32_t points, seconds, accuracy;
  };
  struct Case {
    const char* name;
    std::string text;
    Expected first, second;
  };
  const std::string kSo = ShiftJis("ソ");  // second byte 0x5C
  const Case cases[] = {
      {"name only", "[record]abc", {"abc", 0, 0, 0}, {"none", 0, 0, 0}},
      {"ends after a delimiter", "[record]abc,", {"abc", 0, 0, 0}, {"none", 0, 0, 0}},
      {"first record cut in its numbers", "[record]x,12,3", {"x", 12, 3, 0}, {"none", 0, 0, 0}},
      {"second record cut after its name", "[record]a,1,2,3:b", {"a", 1, 2, 3}, {"b", 0, 0, 0}},
      {"a comma in a name shifts the fields",
       "[record]al,ice,7,8,9:b,1,2,3",
       {"al", 0, 7, 8},
       {"b", 1, 2, 3}},
      {"digits after a comma in a name", "[record]x,5y,7,8,9", {"x", 5, 7, 8}, {"none", 0, 0, 0}},
      {"numbers with blanks, signs and tails",
       "[record]n, 42,+7x,-13%:m,,abc,",
       {"n", 42, 7, -13},
       {"m", 0, 0, 0}},
      {"numbers beyond 32 bits",
       "[record]n,99999999999,-99999999999,2147483648",
       {"n", INT_MAX, INT_MIN, INT_MAX},
       {"none", 0, 0, 0}},
      {"name over 19 bytes is cut",
       "[record]ABCDEFGHIJKLMNOPQRSTUVWXYZ,1,2,3",
       {"ABCDEFGHIJKLMNOPQRS", 1, 2, 3},
       {"none", 0, 0, 0}},
      {"a cut never splits a double-byte character",
       "[record]ABCDEFGHIJKLMNOPQR" + kSo + ",1,2,3",
       {"ABCDEFGHIJKLMNOPQR", 1, 2, 3},
       {"none", 0, 0, 0}},
      // A first byte before a byte that cannot be a second byte is one byte on its own: the
      // delimiter after it still ends the field, and a name keeps only whole characters.
      {"a first byte before the comma after a name",
       "[record]ab\x81,1,2,3:c,4,5,6",
       {"ab", 1, 2, 3},
       {"c", 4, 5, 6}},
      {"a first byte before the colon after the accuracy",
       "[record]a,1,2,3\x9f:c,4,5,6",
       {"a", 1, 2, 3},
       {"c", 4, 5, 6}},
      {"a first byte before a control byte in a name",
       "[record]x\xe0\x7fy,1,2,3",
       {"x", 1, 2, 3},
       {"none", 0, 0, 0}},
      {"a first byte at the very end", "[record]ab\x82", {"ab", 0, 0, 0}, {"none", 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRecordText(c.text);
    RankingTable table = Defaults();
    ASSERT_TRUE(table.Load(buffer, Path()));
    ExpectEntry(table.entries[0], c.first.name, c.first.points, c.first.seconds, c.first.accuracy);
    ExpectEntry(table.entries[1], c.second.name, c.second.points, c.second.seconds,
                c.second.accuracy);
    for (int i = 2; i < kRankingPlaces; ++i) ExpectEntry(table.entries[i], "none", 0, 0, 0);
  }
}

// The committed files were written by tests/ranking/golden/make_record_files.py from the
// file format alone, so they pin the key, the layout and the scrambling independently of
// the code under test: a change that would leave players' files unreadable fails here.
TEST_F(RecordFile, CommittedFilesLoadToKnownEntriesAndAreWrittenByteForByte) {
  const std::filesystem::path golden = TOBIMEKU_SOURCE_DIR "/tests/ranking/golden";
  const std::string goldenBytes = ReadBytes(golden / "golden.rck");
  ASSERT_EQ(goldenBytes.size(), 102u);
  WriteBytes(Path(), goldenBytes);
  RankingTable table = Defaults();
  ASSERT_TRUE(table.Load(buffer, Path()));
  ExpectEntry(table.entries[0], "\x8e\x52\x93\x63\x89\xd4\x8e\x71", 2916, 30, 87);  // 山田花子
  ExpectEntry(table.entries[1], "\x83\x5c\x95\x5c:\x94\x5c", 1666, 60, 100);        // ソ表:能
  ExpectEntry(table.entries[2], "\xb1\xb2\xb3", 500, 100, 50);                      // ｱｲｳ
  ExpectEntry(table.entries[3], "Taro", -5, 0, -1);
  ExpectEntry(table.entries[4], "", INT_MIN, INT_MAX, 0);

  ASSERT_TRUE(table.Save(buffer, Path()));
  EXPECT_EQ(ReadBytes(Path()), goldenBytes);
  ASSERT_TRUE(Defaults().Save(buffer, Path()));
  EXPECT_EQ(ReadBytes(Path()), ReadBytes(golden / "default.rck"));
}

TEST(RecordNumbers, OnlyTheFirst63BytesOfAFieldCount) {
  EXPECT_EQ(DecimalField(std::string(62, ' ') + "5"), 5);
  EXPECT_EQ(DecimalField(std::string(63, ' ') + "5"), 0);
  EXPECT_EQ(DecimalField(std::string(60, ' ') + "12345"), 123);
  EXPECT_EQ(DecimalField("\t\n\v\f\r 8"), 8);
  EXPECT_EQ(DecimalField("- 8"), 0);
}

// A byte equal to the key becomes the text's end when scrambled, so the written file stops
// there: this is why stored names may hold no control character.
TEST_F(RecordFile, KeyByteInANameEndsTheWrittenFile) {
  RankingTable table = Defaults();
  table.SetName(2, std::string("ab") + char(kRecordKey) + "cd");
  table.entries[1].points = 9;
  ASSERT_TRUE(table.Save(buffer, Path()));
  EXPECT_EQ(ReadBytes(Path()), ScrambledFile("[record]none,0,0,0:ab"));

  RankingTable loaded;
  ASSERT_TRUE(loaded.Load(buffer, Path()));
  ExpectEntry(loaded.entries[0], "none", 0, 0, 0);
  ExpectEntry(loaded.entries[1], "ab", 0, 0, 0);
  ExpectEntry(loaded.entries[4], "", 0, 0, 0);
}

}  // namespace

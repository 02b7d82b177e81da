// The end of a game on the headless backend: whole games played from the title's start
// button to their result, name entry with what the player types, the record file on disk,
// and the continue question.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/shift_jis.h"
#include "ranking/ranking_table.h"
#include "scenes/title_scene_driver.h"

namespace {

using title_driver::AdvanceUntil;
using title_driver::AtPlay;
using title_driver::ClickButton;
using title_driver::InTitleMenu;
using title_driver::PlayTable;

constexpr ButtonId kOk = 'o';
constexpr std::uint32_t kMenuCommand = kCommandMenu;
const char* const kTooLong = "プレーヤの文字数は全角８文字、半角１６文字以内におさめて下さい";

std::string NameOf(const RankingEntry& entry) {
  return ShiftJisToUtf8(std::string_view(entry.name, strnlen(entry.name, sizeof entry.name)));
}

bool ClockRunning(const Game& game) {
  return game.clock.WindowTimerId() != 0 || game.clock.HighResolutionTimerId() != 0;
}

Rect CentreOf(const Rect& frame) {
  return Rect{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2, 0, 0};
}

// Counts pixels of a rectangle of the frame buffer that are pure enough red: the name and
// numbers of the highlighted row are drawn in red.
int RedPixels(const Surface& surface, const Rect& area) {
  int count = 0;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      const std::uint8_t* pixel = surface.PixelAddress(x, y);
      if (pixel[2] > 200 && pixel[1] < 60 && pixel[0] < 60) ++count;
    }
  }
  return count;
}

class Results : public ::testing::Test {
 protected:
  void SetUp() override {
    title_driver::StartToTitle(harness);
    title_driver::StartGameFromTitle(game);
  }

  // Plays the table and waits for the name field of a ranked result.
  void PlayToNameEntry(int misses, std::int32_t seconds) {
    PlayTable(game, misses, seconds);
    ASSERT_TRUE(AdvanceUntil([&] { return game.sceneStep == 7; }, 5000));
  }

  // Types a name and presses "ＯＫ".
  void ConfirmName(const std::string& utf8) {
    headless::SetTextFieldText(utf8);
    ClickButton(game, kOk);
    headless::Advance(10);
  }

  const headless::ShownMessageBox& LastBox() { return headless::ShownMessageBoxes().back(); }

  GameHarness harness;
  Game& game = harness.TheGame();
};

TEST_F(Results, ARankedGameOpensTheNameFieldInTheHighlightedRow) {
  PlayToNameEntry(0, 60);
  EXPECT_EQ(game.clearSeconds, 60);
  EXPECT_EQ(static_cast<int>(game.points), 1666);
  EXPECT_EQ(game.rankIn, 1);
  EXPECT_FALSE(ClockRunning(game));

  // The result stands first with an empty name until the player names it.
  const RankingEntry& first = game.ranking.entries[0];
  EXPECT_EQ(NameOf(first), "");
  EXPECT_EQ(first.points, 1666);
  EXPECT_EQ(first.clearSeconds, 60);
  EXPECT_EQ(first.accuracy, 100);
  EXPECT_EQ(NameOf(game.ranking.entries[1]), "none");

  ASSERT_TRUE(headless::TextFieldExists());
  EXPECT_EQ(headless::TextFieldRect(), (Rect{201, 205, 391, 225}));
  EXPECT_EQ(headless::TextFieldInitialText(), "名前をここに入力");
  EXPECT_FALSE(headless::MenuItemEnabled(kMenuCommand));
  const Button& ok = game.buttons.Record(kOk);
  ASSERT_TRUE(ok.registered);
  EXPECT_EQ(ok.x, 370);
  EXPECT_EQ(ok.y, 458);
  // The highlighted row's numbers are red; the field's place is still empty of names.
  EXPECT_GT(RedPixels(*game.frameBuffer, Rect{400, 195, 680, 235}), 50);
  EXPECT_EQ(RedPixels(*game.frameBuffer, Rect{200, 203, 392, 228}), 0);
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(Results, ATypedNameIsStoredSavedDrawnAndYesDealsAgainWithoutResizing) {
  PlayToNameEntry(2, 30);
  const Rect frameBefore = headless::WindowFrame();
  headless::AnswerNextMessageBox(platform::MessageAnswer::Yes);
  ConfirmName("山田,Taro");

  // The comma would split the record in the file; the half-width ideographic one stands in.
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "山田､Taro");
  EXPECT_FALSE(headless::TextFieldExists());
  EXPECT_EQ(game.nameEdit, nullptr);
  EXPECT_FALSE(game.buttons.Record(kOk).registered);
  EXPECT_GT(RedPixels(*game.frameBuffer, Rect{200, 203, 392, 228}), 20);

  RankingTable onDisk;
  RecordBuffer buffer;
  ASSERT_TRUE(onDisk.Load(buffer, (harness.Directory().Path() / "record.rck").string()));
  for (int i = 0; i < kRankingPlaces; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(NameOf(onDisk.entries[i]), NameOf(game.ranking.entries[i]));
    EXPECT_EQ(onDisk.entries[i].points, game.ranking.entries[i].points);
    EXPECT_EQ(onDisk.entries[i].clearSeconds, game.ranking.entries[i].clearSeconds);
    EXPECT_EQ(onDisk.entries[i].accuracy, game.ranking.entries[i].accuracy);
  }
  // 16 tries, 2 misses: 87.5 % in 30 s.
  EXPECT_EQ(onDisk.entries[0].points, 2916);
  EXPECT_EQ(onDisk.entries[0].accuracy, 87);

  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(LastBox().text, "ゲームを続けますか？");
  EXPECT_EQ(LastBox().caption, "コンティニュー");
  EXPECT_EQ(LastBox().icon, platform::MessageIcon::Question);
  EXPECT_EQ(LastBox().buttons, platform::MessageButtons::YesNo);
  EXPECT_EQ(LastBox().owner, game.mainWindow);

  ASSERT_TRUE(AdvanceUntil([&] { return AtPlay(game); }));
  EXPECT_EQ(game.tries, 0);
  EXPECT_EQ(game.cardsLeft, 28);
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{800, 600}));
  EXPECT_EQ(headless::WindowFrame(), frameBefore);
  EXPECT_TRUE(headless::MenuItemEnabled(kMenuCommand));
}

TEST_F(Results, NoReturnsToTheTitleAt640By480AroundTheSameCentre) {
  PlayToNameEntry(0, 45);
  const Rect centre = CentreOf(headless::WindowFrame());
  headless::AnswerNextMessageBox(platform::MessageAnswer::No);
  ConfirmName("ゆう");
  ASSERT_TRUE(AdvanceUntil([&] { return InTitleMenu(game); }));
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{640, 480}));
  EXPECT_EQ(CentreOf(headless::WindowFrame()), centre);
  EXPECT_EQ(game.frameBuffer->Width(), 640);
  EXPECT_EQ(game.buttons.Columns(), 641);
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "ゆう");
  EXPECT_EQ(headless::UnansweredScriptedBoxes(), 0u);
}

TEST_F(Results, ANameOverSixteenBytesIsRefusedUntilShortened) {
  PlayToNameEntry(0, 20);
  // The initial text is exactly 16 bytes; one more character is too many.
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  ConfirmName("名前をここに入力X");
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(LastBox().text, kTooLong);
  EXPECT_EQ(LastBox().caption, "トビメク");
  EXPECT_EQ(LastBox().icon, platform::MessageIcon::Warning);
  EXPECT_EQ(game.sceneStep, 7);
  EXPECT_TRUE(headless::TextFieldExists());
  EXPECT_TRUE(game.buttons.Record(kOk).registered);
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "");
  EXPECT_FALSE(std::filesystem::exists(harness.Directory().Path() / "record.rck"));

  // Sixteen half-width characters are, as the warning says, a comma among them too.
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  ConfirmName("Yamada,Taro12345X");
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 2u);
  EXPECT_EQ(LastBox().text, kTooLong);
  headless::AnswerNextMessageBox(platform::MessageAnswer::No);
  ConfirmName("Yamada,Taro12345");
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "Yamada､Taro12345");
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 3u);
  EXPECT_EQ(LastBox().text, "ゲームを続けますか？");
}

TEST_F(Results, EightFullWidthCharactersAreAccepted) {
  PlayToNameEntry(0, 20);
  // Eight full-width characters are accepted as they are.
  headless::AnswerNextMessageBox(platform::MessageAnswer::Yes);
  ConfirmName("名前をここに入力");
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "名前をここに入力");
  EXPECT_TRUE(std::filesystem::exists(harness.Directory().Path() / "record.rck"));
  EXPECT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(headless::UnansweredScriptedBoxes(), 0u);
}

TEST_F(Results, AnEmptyNameIsStoredAsNoName) {
  PlayToNameEntry(0, 20);
  headless::AnswerNextMessageBox(platform::MessageAnswer::Yes);
  ConfirmName("");
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "名前なし");
}

TEST_F(Results, AClearWithinTheFirstSecondScoresAsOneSecond) {
  PlayToNameEntry(0, 0);
  EXPECT_EQ(game.clearSeconds, 0);
  const RankingEntry& first = game.ranking.entries[0];
  EXPECT_EQ(first.clearSeconds, 0);
  EXPECT_EQ(first.points, 100000);
  EXPECT_EQ(first.accuracy, 100);
}

TEST_F(Results, AResultThatDoesNotRankIsAnnouncedAndLeavesTheTableAlone) {
  for (RankingEntry& entry : game.ranking.entries) entry.points = 1000;
  const RankingEntries before = game.ranking.entries;
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  headless::AnswerNextMessageBox(platform::MessageAnswer::No);
  PlayTable(game, 14, 100);
  ASSERT_TRUE(AdvanceUntil([&] { return InTitleMenu(game); }));

  ASSERT_EQ(headless::ShownMessageBoxes().size(), 2u);
  const headless::ShownMessageBox& score = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(score.caption, "スコア");
  EXPECT_EQ(score.text, "残念ながらランクインできませんできた。\n\nあなたのポイント 500 点");
  EXPECT_EQ(score.icon, platform::MessageIcon::Information);
  EXPECT_EQ(score.buttons, platform::MessageButtons::Ok);
  EXPECT_EQ(headless::ShownMessageBoxes()[1].caption, "コンティニュー");
  EXPECT_EQ(game.rankIn, 0);
  EXPECT_EQ(game.tries, 28);
  EXPECT_EQ(game.misses, 14);
  EXPECT_FALSE(headless::TextFieldExists());
  for (int i = 0; i < kRankingPlaces; ++i) {
    EXPECT_EQ(std::memcmp(&before[i], &game.ranking.entries[i], sizeof(RankingEntry)), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(harness.Directory().Path() / "record.rck"));
}

TEST_F(Results, TheMenuCommandWorksDuringPlayAndIsGreyedDuringNameEntry) {
  const auto pairs = title_driver::PairsOnTable(game);
  title_driver::ClickCard(game, pairs[0][0]);
  headless::Advance(3000);
  EXPECT_GE(game.clock.seconds, 2);
  EXPECT_TRUE(headless::MenuItemEnabled(kMenuCommand));
  headless::PostMenuCommand(kMenuCommand);
  ASSERT_TRUE(AdvanceUntil([&] { return InTitleMenu(game); }));
  EXPECT_EQ(game.clock.seconds, 0);
  EXPECT_FALSE(ClockRunning(game));
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{640, 480}));
  EXPECT_FALSE(headless::MenuItemEnabled(kMenuCommand));
  // The abandoned game is not scored.
  EXPECT_EQ(NameOf(game.ranking.entries[0]), "none");

  title_driver::StartGameFromTitle(game);
  PlayToNameEntry(0, 10);
  EXPECT_FALSE(headless::MenuItemEnabled(kMenuCommand));
  // The desktop does not deliver a greyed item: the name entry goes on.
  headless::PostMenuCommand(kMenuCommand);
  headless::Advance(100);
  EXPECT_EQ(game.sceneId, SceneGame);
  EXPECT_EQ(game.sceneStep, 7);
  EXPECT_TRUE(headless::TextFieldExists());
  // Should the command reach the game all the same, the title takes the field away.
  harness.App().OnMenuCommand(kMenuCommand);
  ASSERT_TRUE(AdvanceUntil([&] { return InTitleMenu(game); }));
  EXPECT_FALSE(headless::TextFieldExists());
  EXPECT_EQ(game.nameEdit, nullptr);
  EXPECT_FALSE(ClockRunning(game));
}

}  // namespace

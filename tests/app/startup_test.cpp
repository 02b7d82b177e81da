// Start-up, the window and its menu on the headless backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/game_harness.h"

namespace fs = std::filesystem;

namespace {

const char* const kArtworkNames[] = {
    "card_parts.grk", "presents_logo.grk", "presents_name.grk",
    "torvane_frame.grk", "title_back.grk", "title_end.grk",
    "title_logo.grk", "title_ranking.grk", "title_lumeri.grk"};

const char* const kStartupError =
    "ゲームを起動するために必要な RESフォルダ、又はその中のファイルが足りません！\n"
    "起動には以下のファイルが必要です...\n\n"
    "card_parts.grk\npresents_logo.grk\npresents_name.grk\ntorvane_frame.grk\n"
    "title_back.grk\ntitle_end.grk\ntitle_logo.grk\ntitle_ranking.grk\ntitle_lumeri.grk\n\n"
    "プログラムを終了します。";

// Files that pass the presence check; their content does not matter to it.
void MakeStandInArtwork(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* name : kArtworkNames) std::ofstream(folder / name) << "stand-in";
}

void ExpectStartupError() {
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.caption, "トビメク- 起動エラー");
  EXPECT_EQ(box.text, kStartupError);
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
  EXPECT_FALSE(headless::WindowVisible());
}

}  // namespace

TEST(StartUp, MissingArtworkShowsTheErrorAndEndsWithZero) {
  struct Case {
    const char* name;
    void (*prepare)(const fs::path& root);
  };
  const Case cases[] = {
      {"no res folder", [](const fs::path&) {}},
      {"RES is a file", [](const fs::path& root) { std::ofstream(root / "RES") << "x"; }},
      {"one file missing",
       [](const fs::path& root) {
         MakeStandInArtwork(root / "res");
         fs::remove(root / "res" / "title_lumeri.grk");
       }},
      {"a required file is a folder",
       [](const fs::path& root) {
         MakeStandInArtwork(root / "res");
         fs::remove(root / "res" / "title_end.grk");
         fs::create_directory(root / "res" / "title_end.grk");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness harness(GameHarness::Artwork::Absent);
    c.prepare(harness.Directory().Path());
    std::optional<int> exitCode = harness.StartUp();
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0);
    ExpectStartupError();
  }
}

class StartedGame : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeStandInArtwork(harness.Directory().Path() / "res");
    ASSERT_FALSE(harness.StartUp().has_value());
  }
  GameHarness harness{GameHarness::Artwork::Absent};
};

TEST_F(StartedGame, OpensA640By480WindowWithTitleMenuAndFont) {
  EXPECT_TRUE(headless::WindowVisible());
  EXPECT_EQ(headless::WindowTitle(), "トビメク");
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{640, 480}));
  const Rect frame = headless::WindowFrame();
  EXPECT_EQ((frame.left + frame.right) / 2, 1920 / 2);
  EXPECT_EQ((frame.top + frame.bottom) / 2, 1080 / 2);
  const platform::WindowHandle window = harness.TheGame().mainWindow;
  EXPECT_TRUE(platform::IsMenuItemEnabled(window, kCommandAbout));
  EXPECT_TRUE(platform::IsMenuItemEnabled(window, kCommandQuit));
  // The presents scene, whose first step runs while the window is created, greys the
  // title command: it is for leaving a game.
  EXPECT_FALSE(platform::IsMenuItemEnabled(window, kCommandMenu));
  Surface& frameBuffer = harness.FrameBuffer();
  EXPECT_EQ(harness.TheGame().frameBuffer, &frameBuffer);
  EXPECT_EQ(frameBuffer.Width(), 640);
  EXPECT_EQ(frameBuffer.Height(), 480);
  EXPECT_EQ(frameBuffer.BitCount(), 24);
  EXPECT_NE(frameBuffer.CurrentFont(), nullptr);
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(StartedGame, FirstIdlePassEntersThePresentsScene) {
  EXPECT_EQ(harness.TheGame().sceneId, SceneBoot);
  headless::Advance(10);
  EXPECT_EQ(harness.TheGame().sceneId, ScenePresents);
}

TEST_F(StartedGame, MenuCommandGoesToTheTitlesFirstStep) {
  Game& game = harness.TheGame();
  game.sceneId = SceneGame;
  game.sceneStep = 5;
  harness.App().OnMenuCommand(kCommandMenu);
  EXPECT_EQ(game.sceneId, SceneTitle);
  EXPECT_EQ(game.sceneStep, 0);
}

TEST_F(StartedGame, CloseAnsweredNoChangesNothingAndYesEndsWithZero) {
  headless::AnswerNextMessageBox(platform::MessageAnswer::No);
  headless::PostCloseRequest();
  headless::Advance(10);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(headless::ShownMessageBoxes()[0].text, "終了しますか？");
  EXPECT_EQ(headless::ShownMessageBoxes()[0].caption, "トビメク");
  EXPECT_EQ(headless::ShownMessageBoxes()[0].icon, platform::MessageIcon::Question);
  EXPECT_EQ(headless::ShownMessageBoxes()[0].buttons, platform::MessageButtons::YesNo);
  EXPECT_TRUE(headless::WindowVisible());
  EXPECT_FALSE(headless::QuitCalled());

  headless::AnswerNextMessageBox(platform::MessageAnswer::Yes);
  headless::PostMenuCommand(kCommandQuit);
  headless::Advance(10);
  EXPECT_EQ(headless::ShownMessageBoxes().size(), 2u);
  EXPECT_FALSE(headless::WindowExists());
  EXPECT_TRUE(headless::QuitCalled());
  EXPECT_EQ(headless::ExitCode(), 0);
}

TEST_F(StartedGame, AboutBoxNamesTheGameAndItsLibraries) {
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  headless::PostMenuCommand(kCommandAbout);
  headless::Advance(10);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.caption, "バージョン情報");
  EXPECT_EQ(box.icon, platform::MessageIcon::Information);
  EXPECT_TRUE(box.text.starts_with("トビメク\nver1.0\n\n"));
  EXPECT_NE(box.text.find("\n\n<<ライブラリ情報>>\n\nJPEG読込・保存ライブラリ\n "), std::string::npos);
  EXPECT_NE(box.text.find("\nPNG読込・保存ライブラリ\n "), std::string::npos);
}

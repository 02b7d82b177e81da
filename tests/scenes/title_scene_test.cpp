// The title scene on the headless backend: its picture and buttons, the ranking view, the
// credit line's impressions, the end button, and the way back from the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/shift_jis.h"
#include "scenes/title_scene_driver.h"
#include "widgets/credit_line.h"

namespace {

using title_driver::AdvanceUntil;
using title_driver::ClickAt;
using title_driver::ClickButton;
using title_driver::InTitleMenu;

// The ids under which the title's buttons are looked up and clicked. The driver's
// StartGameFromTitle uses the same 'a' literally, so the two change together.
constexpr ButtonId kStart = 'a';
constexpr ButtonId kRanking = 'r';
constexpr ButtonId kEnd = 'e';
constexpr ButtonId kCredit = 'c';
constexpr ButtonId kOk = 'o';

const char* const kImpressions =
    "今回はこのプログラムを実行してくれてありがとうございますm(_ _)m\n"
    "作るのに時間が掛かった割には寂しい物になりました；；\n\n"
    " なお！MMXは使ってない（使えない＾＾；）のでメチャメチャ遅いです\n"
    "だから周波数はなるべく早いやつのほうがいいです！\n"
    "PentiumII400Mhzでテストしたらちょっともたつきました；；\n"
    "画面切り替え効果がやはり重いです。";

// The largest difference of any byte of two pictures of the same size (-1 for different
// sizes). The packed cross-fade may end one below the picture it fades to.
int LargestDifference(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int largest = 0;
  for (std::int32_t y = 0; y < a.Height(); ++y) {
    const std::uint8_t* rowA = a.PixelAddress(0, y);
    const std::uint8_t* rowB = b.PixelAddress(0, y);
    // Three colour bytes for each pixel of a 24-bit picture. Fetching each row's address anew
    // keeps padding between rows out of the comparison.
    for (std::int32_t i = 0; i < a.Width() * 3; ++i) {
      largest = std::max(largest, std::abs(int(rowA[i]) - int(rowB[i])));
    }
  }
  return largest;
}

// Each test gets its own started program, already waiting in the title's menu with the fade-in
// over.
class TitleScene : public ::testing::Test {
 protected:
  void SetUp() override { title_driver::StartToTitle(harness); }

  // Checks the menu's complete button state, so it is called again wherever a test returns to the
  // menu. A failed ASSERT leaves only this function; the calling test goes on.
  void ExpectTitleButtons() {
    struct Expected {
      ButtonId id;
      std::int32_t x, y;
    };
    for (const Expected& e :
         {Expected{kStart, 170, 150}, Expected{kRanking, 170, 250}, Expected{kEnd, 170, 350}}) {
      SCOPED_TRACE(int(e.id));
      const Button& button = game.buttons.Record(e.id);
      ASSERT_TRUE(button.registered);
      EXPECT_EQ(button.kind, ButtonKind::ImageButton);
      EXPECT_EQ(button.x, e.x);
      EXPECT_EQ(button.y, e.y);
      EXPECT_GT(button.width, 0);
      EXPECT_GT(button.height, 0);
      EXPECT_EQ(button.looks[LookReleased].source, nullptr);
      // One pixel inside the top left corner, the hit test must find this button and no other.
      EXPECT_EQ(game.buttons.IdAt(e.x + 1, e.y + 1), e.id);
    }
    const Button& credit = game.buttons.Record(kCredit);
    ASSERT_TRUE(credit.registered);
    EXPECT_EQ(credit.text, CreditLineText());
    EXPECT_EQ(credit.x, (640 - credit.width) / 2);
    EXPECT_EQ(credit.y + credit.height, 480 - 30);
    EXPECT_FALSE(game.buttons.Record(kOk).registered);
  }

  GameHarness harness;
  // Bound from harness, so it must stay declared after it: members are initialised in declaration
  // order.
  Game& game = harness.TheGame();
};

TEST_F(TitleScene, ShowsTheFinishedTitleWithItsFourButtons) {
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{640, 480}));
  EXPECT_FALSE(headless::MenuItemEnabled(kCommandMenu));
  ExpectTitleButtons();
  // The fade-in has ended on the composed picture; the backdrop lacks the logo.
  EXPECT_LE(LargestDifference(*game.frameBuffer, game.backBuffer), 1);
  // One strongly differing byte is enough here, since the function returns the maximum and not an
  // average.
  EXPECT_GT(LargestDifference(game.backdrop, game.backBuffer), 100);
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(TitleScene, TheRankingViewOpensAndClosesAgainAndAgain) {
  // The second round shows that closing the view leaves a menu from which it can be opened again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A copy is needed because the ranking view draws over the frame buffer.
    Surface title;
    title.Create(640, 480, 24);
    title.CopyFrom(*game.frameBuffer);
    ClickButton(game, kRanking);
    ASSERT_EQ(game.sceneStep, 4);
    EXPECT_FALSE(game.transition.IsRunning());
    EXPECT_GT(LargestDifference(*game.frameBuffer, title), 100);

    // Only "ＯＫ" reacts; the title's buttons behind the panel are gone.
    for (ButtonId id : {kStart, kRanking, kEnd, kCredit}) {
      EXPECT_FALSE(game.buttons.Record(id).registered) << int(id);
    }
    const Button& ok = game.buttons.Record(kOk);
    ASSERT_TRUE(ok.registered);
    EXPECT_EQ(ok.x, 290);
    EXPECT_EQ(ok.y, 398);
    // Five pixels inside the places of the start button (170, 150) and the end button (170, 350).
    // A live start button would move sceneStep to 3; a live end button would ask its question,
    // which the message box check at the end would catch.
    ClickAt(175, 155);
    ClickAt(175, 355);
    EXPECT_EQ(game.sceneStep, 4);
    EXPECT_EQ(game.sceneId, SceneTitle);

    ClickButton(game, kOk);
    ASSERT_TRUE(AdvanceUntil([&] { return InTitleMenu(game); }));
    ExpectTitleButtons();
    // The title fades in over the panel and ends as it was before.
    EXPECT_LE(LargestDifference(*game.frameBuffer, title), 1);
  }
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(TitleScene, TheCreditLineShowsTheImpressionsAndTheMenuGoesOn) {
  // The answer is queued before the click because the box opens and closes while ClickButton
  // advances the clock.
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  ClickButton(game, kCredit);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.caption, "感想");
  EXPECT_EQ(box.text, kImpressions);
  EXPECT_EQ(box.icon, platform::MessageIcon::Information);
  EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
  EXPECT_EQ(box.owner, game.mainWindow);
  EXPECT_EQ(game.sceneStep, 2);
  EXPECT_EQ(game.clickedButtonId, 0);

  // The line stays red after its click until the pointer moves again.
  const Rect credit = game.buttons.Record(kCredit).Area();
  // Counts clearly red pixels; the bytes lie in the order blue, green, red, so p[2] is red. Only
  // the glyphs' strokes are coloured, hence a small threshold rather than a share of the area.
  int red = 0;
  for (std::int32_t y = credit.top; y < credit.bottom; ++y) {
    for (std::int32_t x = credit.left; x < credit.right; ++x) {
      const std::uint8_t* p = game.frameBuffer->PixelAddress(x, y);
      red += p[2] > 200 && p[1] < 60 && p[0] < 60;
    }
  }
  EXPECT_GT(red, 10);

  ClickButton(game, kRanking);
  EXPECT_EQ(game.sceneStep, 4);
}

TEST_F(TitleScene, TheEndButtonAsksFirst) {
  headless::AnswerNextMessageBox(platform::MessageAnswer::No);
  ClickButton(game, kEnd);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(headless::ShownMessageBoxes()[0].text, "終了しますか？");
  EXPECT_TRUE(headless::WindowExists());
  EXPECT_FALSE(headless::QuitCalled());
  EXPECT_EQ(game.sceneStep, 2);
  ExpectTitleButtons();

  // The list of shown boxes keeps the first question, so the second one brings the count to 2.
  headless::AnswerNextMessageBox(platform::MessageAnswer::Yes);
  ClickButton(game, kEnd);
  EXPECT_EQ(headless::ShownMessageBoxes().size(), 2u);
  EXPECT_FALSE(headless::WindowExists());
  EXPECT_TRUE(headless::QuitCalled());
  EXPECT_EQ(headless::ExitCode(), 0);
}

TEST_F(TitleScene, StartFadesToBlackIntoTheGame) {
  ClickButton(game, kStart);
  // ClickButton advances only 10 ms, so the fade has begun but is still running.
  EXPECT_EQ(game.sceneStep, 3);
  EXPECT_EQ(game.transition.Kind(), TransitionKind::FadeToBlack);
  // The condition is tested before every 10 ms step, so the clock stops as soon as the scene has
  // changed, with the game's own sceneStep still 0.
  ASSERT_TRUE(AdvanceUntil([&] { return game.sceneId == SceneGame; }));
  // The picture has gone black before the game begins to build its table.
  const std::uint8_t* middle = game.frameBuffer->PixelAddress(320, 240);
  // The OR of the three bytes is 0 only when each of them is 0.
  EXPECT_EQ(middle[0] | middle[1] | middle[2], 0);
  EXPECT_EQ(game.sceneStep, 0);
}

TEST_F(TitleScene, AFailedShrinkFromTheGameEndsTheProgramWithItsWarning) {
  title_driver::StartGameFromTitle(game);
  // Set only once play has begun, so that it meets the size change on the way back to the title
  // and not an earlier one.
  headless::FailNextClientSizeChange();
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  headless::PostMenuCommand(kCommandMenu);
  headless::Advance(100);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.text, "クライアント領域調整に失敗しました");
  EXPECT_EQ(box.caption, "トビメク");
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_FALSE(headless::WindowExists());
  EXPECT_TRUE(headless::QuitCalled());
}

}  // namespace

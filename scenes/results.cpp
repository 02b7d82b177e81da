// The end of a game: score it, let a ranked result be named and stored, and ask whether to
// play again.
#include "scenes/results.h"

#include <string>

#include "base/shift_jis.h"
#include "cards/scoring.h"
#include "game/game.h"
#include "ranking/ranking_name.h"
#include "scenes/ranking_panel.h"

namespace {

enum ResultStep : std::int32_t {
  StepNameEntry = 6,
  StepAwaitName = 7,
  StepContinue = 8,
};

constexpr std::int32_t kPanelX = 100;
constexpr std::int32_t kPanelY = 100;
constexpr std::int32_t kNameFieldWidth = 190;
constexpr std::int32_t kNameFieldHeight = 20;
// Bytes of Shift-JIS: 8 full-width or 16 half-width characters, as the warning tells the
// player; NameForRecord stores a typed name at the length it was typed.
constexpr std::size_t kLongestName = 16;
constexpr std::int32_t kNameFontHeight = 22;
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0x0000FF;

void Warn(platform::WindowHandle owner, std::string_view text) {
  platform::ShowMessageBox(owner, ShiftJis(text), ShiftJis("トビメク"),
                           platform::MessageIcon::Warning, platform::MessageButtons::Ok);
}

std::int32_t WholePoints(const Game& game) { return static_cast<std::int32_t>(game.points); }
std::int32_t WholeAccuracy(const Game& game) { return static_cast<std::int32_t>(game.accuracy); }

// Enters the result into the table, shows the panel with the new row in red and opens the
// name field over that row's empty name column. The title cannot be chosen from here on
// until the player has named the result.
void SetUpNameEntry(Game& game) {
  platform::SetMenuItemEnabled(game.mainWindow, kCommandMenu, false);
  game.ranking.Insert(game.rankIn, WholePoints(game), game.clearSeconds, WholeAccuracy(game));
  ShowRankingPanel(game, kPanelX, kPanelY,
                   std::to_string(game.rankIn) + ShiftJis("位にランクインしました！"), game.rankIn);
  const PanelPoint name = RankingNameOrigin(kPanelX, kPanelY, game.rankIn);
  const Rect field{name.x + 1, name.y + 2, name.x + 1 + kNameFieldWidth,
                   name.y + 2 + kNameFieldHeight};
  game.nameEdit = platform::CreateTextField(game.mainWindow, field, ShiftJis("名前をここに入力"));
}

// The name goes into the panel where the field was, like the names of the other rows.
void DrawEnteredName(Game& game, std::string_view name) {
  Surface& frame = *game.frameBuffer;
  const PanelPoint origin = RankingNameOrigin(kPanelX, kPanelY, game.rankIn);
  frame.MakeFont(ShiftJis("ＭＳ ゴシック"), kNameFontHeight);
  frame.PutSmoothText(origin.x + 1, origin.y + 1, name, kBlack, kGlyphGray4);
  frame.PutSmoothText(origin.x, origin.y, name, kRed, kGlyphGray4);
  platform::Invalidate(game.mainWindow, Rect{kPanelX, kPanelY, kPanelX + kRankingPanelWidth,
                                             kPanelY + kRankingPanelHeight});
}

// Waits for "ＯＫ"; true once an acceptable name has been stored and drawn.
bool AcceptName(Game& game) {
  if (game.clickedButtonId != kRankingOkButton) return false;
  game.clickedButtonId = 0;
  // What the record file can hold: no "," or control character, only Shift-JIS characters.
  std::string name = NameForRecord(platform::TextFieldText(game.nameEdit));
  if (name.size() > kLongestName) {
    Warn(game.mainWindow, "プレーヤの文字数は全角８文字、半角１６文字以内におさめて下さい");
    return false;
  }
  game.buttons.RemoveButton(kRankingOkButton);
  platform::DestroyWindow(game.nameEdit);
  game.nameEdit = nullptr;
  if (name.empty()) name = ShiftJis("名前なし");

  game.ranking.SetName(game.rankIn, name);
  if (!game.ranking.Save(game.rankingBuffer)) {
    Warn(game.mainWindow, "ランキングファイルの保存に失敗しました");
  }
  DrawEnteredName(game, name);
  return true;
}

// Yes deals a new game on the table as it is; anything else returns to the title.
void AskToContinue(Game& game) {
  const platform::MessageAnswer answer = platform::ShowMessageBox(
      game.mainWindow, ShiftJis("ゲームを続けますか？"), ShiftJis("コンティニュー"),
      platform::MessageIcon::Question, platform::MessageButtons::YesNo);
  if (answer != platform::MessageAnswer::Yes) game.sceneId = SceneTitle;
  game.sceneStep = 0;
}

}  // namespace

void EndOfPlay(Game& game) {
  game.clock.Stop();
  game.clearSeconds = game.clock.seconds;
  const Score score = ScoreGame(game.tries, game.misses, game.clearSeconds);
  game.accuracy = score.accuracy;
  game.points = score.points;
  game.rankIn = game.ranking.RankFor(score.wholePoints);
  if (game.rankIn != 0) {
    game.sceneStep = StepNameEntry;
    return;
  }
  platform::ShowMessageBox(game.mainWindow,
                           ShiftJis("残念ながらランクインできませんできた。\n\nあなたのポイント ") +
                               std::to_string(score.wholePoints) + ShiftJis(" 点"),
                           ShiftJis("スコア"), platform::MessageIcon::Information,
                           platform::MessageButtons::Ok);
  game.sceneStep = StepContinue;
}

void ResultSteps(Game& game) {
  if (game.frameBuffer == nullptr) return;
  switch (game.sceneStep) {
    case StepNameEntry:
      if (game.transition.IsRunning()) return;
      SetUpNameEntry(game);
      game.sceneStep = StepAwaitName;
      break;
    case StepAwaitName:
      if (AcceptName(game)) game.sceneStep = StepContinue;
      break;
    case StepContinue:
      AskToContinue(game);
      break;
    default:
      break;
  }
}

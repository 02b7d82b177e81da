// The title scene: the program's main menu. A background, the logo, three artwork buttons
// (start a game, the ranking view, end the program) and a credit line that opens the
// makers' impressions. The ranking view is a panel drawn over the title with its own
// "ＯＫ" button. Coming back from the 800×600 game, the scene first shrinks the window to
// 640×480 around its centre.
#include "base/shift_jis.h"
#include "game/game.h"
#include "platform/files/host_paths.h"
#include "scenes/ranking_panel.h"
#include "scenes/scenes.h"
#include "scenes/window_actions.h"
#include "widgets/credit_line.h"

namespace {

constexpr std::int32_t kTitleWidth = 640;
constexpr std::int32_t kTitleHeight = 480;
constexpr std::int32_t kGameWidth = 800;
constexpr Colour kWhite = 0xFFFFFF;

constexpr ButtonId kStartButton = 'a';
constexpr ButtonId kRankingButton = 'r';
constexpr ButtonId kEndButton = 'e';
constexpr ButtonId kCreditButton = 'c';

constexpr std::int32_t kLogoX = 112;
constexpr std::int32_t kLogoY = 25;
constexpr std::int32_t kMenuButtonX = 170;
constexpr std::int32_t kCreditFontHeight = 12;
constexpr std::int32_t kCreditBottomMargin = 30;

constexpr std::uint32_t kTransitionPeriodMs = 50;
constexpr std::int32_t kFadeInSteps = 16;

// The title's artwork, in the order Build loads it.
struct TitlePicture {
  const char* path;
  PictureFormat format;
};
constexpr TitlePicture kBackPicture{".\\res\\title_back.grk", PictureFormat::Jpeg};
constexpr TitlePicture kLogoPicture{".\\res\\title_logo.grk", PictureFormat::Png};
constexpr TitlePicture kStartPicture{".\\res\\title_lumeri.grk", PictureFormat::Jpeg};
constexpr TitlePicture kRankingPicture{".\\res\\title_ranking.grk", PictureFormat::Jpeg};
constexpr TitlePicture kEndPicture{".\\res\\title_end.grk", PictureFormat::Jpeg};
constexpr TitlePicture kTitlePictures[] = {kBackPicture, kLogoPicture, kStartPicture,
                                           kRankingPicture, kEndPicture};

constexpr std::int32_t kRankingPanelX = 20;
constexpr std::int32_t kRankingPanelY = 40;

enum TitleStep : std::int32_t {
  StepTidyUp = 0,
  StepBuild = 1,
  StepMenu = 2,
  StepLeaveForGame = 3,
  StepRankingView = 4,
};

// Whatever an interrupted game left running or open goes: the clock and the name field.
bool TidyUp(Game& game) {
  if (game.transition.IsRunning()) return false;
  game.clock.Reset();
  if (game.nameEdit != nullptr) {
    platform::DestroyWindow(game.nameEdit);
    game.nameEdit = nullptr;
  }
  return true;
}

// Back from the game's 800×600 table to the title's 640×480, keeping the window's centre.
void ShrinkFromGame(Game& game) {
  game.buttons.Resize(kTitleWidth, kTitleHeight);
  game.frameBuffer->Create(kTitleWidth, kTitleHeight, 24);
  game.frameBuffer->FillBox(0, 0, kTitleWidth, kTitleHeight, kWhite);
  // Without a fitting window the game cannot go on; the program ends once this step is
  // done, as it does when the window is closed.
  SetClientSizeOrEnd(game.mainWindow, kTitleWidth, kTitleHeight);
}

// Loads the picture into `into`: decoded already when the presents had time for it.
void LoadPicture(Game& game, Surface& into, const TitlePicture& picture) {
  game.picturesAhead.Load(into, HostPath(picture.path), picture.format);
}

// The logo's left half is its artwork, the right half its mask.
void DrawLogo(Game& game) {
  LoadPicture(game, game.art2, kLogoPicture);
  const std::int32_t width = game.art2.Width() / 2;
  game.backBuffer.BlendMasked(game.art2, game.art2, kLogoX, kLogoY, width, game.art2.Height(), 0, 0,
                              width, 0);
}

// The credit line: centred, its bottom 30 pixels above the picture's; white with a black
// shadow, grey while pressed, red once clicked. The back buffer keeps this font current for
// as long as the line is a button.
void AddCreditLine(Game& game) {
  Surface& picture = game.backBuffer;
  picture.MakeFont(ShiftJis("ＭＳ ゴシック"), kCreditFontHeight);
  const TextSize size = picture.MeasureText(CreditLineText());
  game.buttons.AddTextButton(kCreditButton, CreditLineText(), &picture,
                             (picture.Width() - size.cx) / 2,
                             picture.Height() - size.cy - kCreditBottomMargin, false, true,
                             {kWhite, kWhite, 0x808080, 0x0000FF}, {0, 0, 0, 0});
}

// A menu button from its artwork: two columns (artwork, mask) by three rows (normal,
// hover, pressed looks); there is no released look.
void AddMenuButton(Game& game, ButtonId id, Surface& art, const TitlePicture& picture,
                   std::int32_t y) {
  LoadPicture(game, art, picture);
  const std::int32_t width = art.Width() / 2;
  const std::int32_t height = art.Height() / 3;
  const ImageLook normal{&art, 0, 0, &art, width, 0};
  const ImageLook hover{&art, 0, height, &art, width, height};
  const ImageLook pressed{&art, 0, 2 * height, &art, width, 2 * height};
  game.buttons.AddImageButton(id, &game.backBuffer, kMenuButtonX, y, width, height, normal, hover,
                              pressed, ImageLook{});
}

void Build(Game& game) {
  platform::SetMenuItemEnabled(game.mainWindow, kCommandMenu, false);
  if (game.frameBuffer->Width() == kGameWidth) ShrinkFromGame(game);

  LoadPicture(game, game.backBuffer, kBackPicture);
  game.backdrop.CopyFrom(game.backBuffer);
  DrawLogo(game);
  AddCreditLine(game);
  AddMenuButton(game, kStartButton, game.art2, kStartPicture, 150);
  AddMenuButton(game, kRankingButton, game.art3, kRankingPicture, 250);
  AddMenuButton(game, kEndButton, game.art1, kEndPicture, 350);

  game.transition.Start(game.mainWindow, TransitionKind::CrossFadeMmx, &game.backBuffer,
                        game.frameBuffer, kTransitionPeriodMs, true, kFadeInSteps);
}

void OpenRankingView(Game& game) {
  for (ButtonId id : {kCreditButton, kStartButton, kRankingButton, kEndButton}) {
    game.buttons.RemoveButton(id);
  }
  ShowRankingPanel(game, kRankingPanelX, kRankingPanelY, ShiftJis("ランキング"), 0);
}

void Menu(Game& game) {
  const ButtonId clicked = game.clickedButtonId;
  switch (clicked) {
    case kStartButton:
      game.clickedButtonId = 0;
      game.transition.Start(game.mainWindow, TransitionKind::FadeToBlack, &game.backBuffer,
                            game.frameBuffer, kTransitionPeriodMs, true, 0);
      game.sceneStep = StepLeaveForGame;
      break;
    case kCreditButton:
      game.clickedButtonId = 0;
      ShowImpressions(game.mainWindow);
      break;
    case kEndButton:
      game.clickedButtonId = 0;
      ConfirmClose(game.mainWindow);
      break;
    case kRankingButton:
      game.clickedButtonId = 0;
      OpenRankingView(game);
      game.sceneStep = StepRankingView;
      break;
    default:
      break;
  }
}

void LeaveForGame(Game& game) {
  if (game.transition.IsRunning()) return;
  game.clickedButtonId = 0;
  game.sceneId = SceneGame;
  game.sceneStep = 0;
  game.transitionSkippable = true;
}

// "ＯＫ" closes the view by building the title anew, which fades in over the panel.
void RankingView(Game& game) {
  if (game.clickedButtonId != kRankingOkButton) return;
  game.clickedButtonId = 0;
  game.buttons.RemoveButton(kRankingOkButton);
  game.sceneId = SceneTitle;
  game.sceneStep = StepTidyUp;
}

}  // namespace

bool DecodeTitlePictureAhead(Game& game) {
  for (const TitlePicture& picture : kTitlePictures) {
    const std::string path = HostPath(picture.path);
    if (game.picturesAhead.Tried(path)) continue;
    game.picturesAhead.Decode(path, picture.format);
    return true;
  }
  return false;
}

void TitleScene(Game& game) {
  if (game.frameBuffer == nullptr) return;
  switch (game.sceneStep) {
    case StepTidyUp:
      if (TidyUp(game)) game.sceneStep = StepBuild;
      break;
    case StepBuild:
      Build(game);
      game.sceneStep = StepMenu;
      break;
    case StepMenu:
      Menu(game);
      break;
    case StepLeaveForGame:
      LeaveForGame(game);
      break;
    case StepRankingView:
      RankingView(game);
      break;
    default:
      break;
  }
}

// The card game scene: the table is set up over steps 0 to 4 (window and pictures, deal,
// frame, cards revealed, counters), step 5 plays the pending clicks until the table is
// empty, and the steps after it are the results'.
#include "base/shift_jis.h"
#include "cards/deck.h"
#include "game/game.h"
#include "platform/files/host_paths.h"
#include "scenes/counters.h"
#include "scenes/results.h"
#include "scenes/scenes.h"
#include "scenes/table_layout.h"
#include "scenes/table_messages.h"
#include "scenes/table_play.h"
#include "scenes/window_actions.h"

namespace {

constexpr std::int32_t kTableWidth = 800;
constexpr std::int32_t kTableHeight = 600;
constexpr std::int32_t kTitleWidth = 640;
constexpr Colour kFrameKey = MakeColour(0, 255, 0);

enum Step : std::int32_t {
  kSetUp = 0,
  kDeal = 1,
  kFrame = 2,
  kCards = 3,
  kReady = 4,
  kPlay = 5,
};

// The window grows from the title's 640×480 to the 800×600 table, around its old centre.
// False when the window cannot take the new size; the program then ends.
bool GrowToTable(Game& game) {
  game.buttons.Resize(kTableWidth, kTableHeight);
  game.frameBuffer->Create(kTableWidth, kTableHeight, 24);
  return SetClientSizeOrEnd(game.mainWindow, kTableWidth, kTableHeight);
}

// The 640×480 background tiled over the 800×600 table, every piece from its origin.
void TileBackground(Game& game) {
  game.backBuffer.Blit(game.backdrop, 0, 0, 640, 480, 0, 0);
  game.backBuffer.Blit(game.backdrop, 640, 0, 160, 480, 0, 0);
  game.backBuffer.Blit(game.backdrop, 0, 480, 640, 120, 0, 0);
  game.backBuffer.Blit(game.backdrop, 640, 480, 160, 120, 0, 0);
}

bool SetUp(Game& game) {
  platform::SetMenuItemEnabled(game.mainWindow, kCommandMenu, true);
  if (game.frameBuffer->Width() == kTitleWidth && !GrowToTable(game)) return false;
  game.cardAtlas.Build();
  game.backBuffer.Create(kTableWidth, kTableHeight, 24);
  game.backdrop.LoadJpeg(HostPath(".\\res\\title_back.grk").c_str());
  TileBackground(game);
  return true;
}

// The frame, keyed over the background; the player sees the empty table.
void DrawFrame(Game& game) {
  game.art2.LoadPng(HostPath(".\\res\\torvane_frame.grk").c_str());
  game.backBuffer.BlitKeyed(game.art2, 0, 0, kTableWidth, kTableHeight, 0, 0, kFrameKey);
  game.frameBuffer->CopyFrom(game.backBuffer);
  platform::InvalidateAll(game.mainWindow);
}

void ResetPlay(Game& game) {
  game.tries = 0;
  game.misses = 0;
  game.openCard = 0;
  game.clickX = 0;
  game.clickY = 0;
  game.clickReach = 0;
  game.cardsLeft = kCardCount;
  game.accuracy = 0.0f;
  game.points = 0.0f;
  game.clearSeconds = 0;
  game.firstClickPending = true;
  game.rankIn = 0;
  game.missRect = Rect{};
}

// The backs are laid into the back buffer only, and the band reveal brings them on screen.
void LayCards(Game& game) {
  game.art1.LoadPng(HostPath(".\\res\\card_parts.grk").c_str());
  LayOutTable(game);
  ResetPlay(game);
  game.banner.Setup(game.mainWindow, game.frameBuffer, &game.backBuffer, 32, 547, 527, 28);
  game.banner.SetFont(ShiftJis("ＭＳ ゴシック"), 24, kGlyphGray4);
  game.transition.Start(game.mainWindow, TransitionKind::BandReveal, &game.backBuffer,
                        game.frameBuffer, 50, true, 64, nullptr);
}

void GetReady(Game& game) {
  game.acceptTableClicks = true;
  ShowAllCounters(game);
  AnnounceOnBanner(game, ReadyMessage());
}

}  // namespace

void GameScene(Game& game) {
  switch (game.sceneStep) {
    case kSetUp:
      if (game.transition.IsRunning()) return;
      if (!SetUp(game)) return;
      break;
    case kDeal:
      Deal(game);
      break;
    case kFrame:
      DrawFrame(game);
      break;
    case kCards:
      LayCards(game);
      break;
    case kReady:
      if (game.transition.IsRunning()) return;
      GetReady(game);
      break;
    case kPlay:
      PlayPendingClick(game);
      return;  // play leaves this step only through the end of play
    default:
      ResultSteps(game);
      return;
  }
  ++game.sceneStep;
}

// The presents scene: the window stays white for half a second, then the animated logo and
// the maker's name fade in on white, and when the fade has ended the title takes over. The
// white half second is spent decoding the title's artwork.
// A click during the fade finishes it at once (the input handlers see to that).
#include "game/game.h"
#include "platform/files/host_paths.h"
#include "scenes/scenes.h"

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
constexpr Colour kWhite = 0xFFFFFF;
constexpr std::uint32_t kWhitePauseMs = 500;
// Once the white frame is surely on the screen, the pause decodes the title's pictures, one
// an idle pass, so that the title's first frame does not wait for them.
constexpr std::uint32_t kDecodeAheadFromMs = 100;

// The logo: 24 frames of 80 × 60 stacked downward in its strip, shown at (120, 185); the
// name picture stands directly right of it.
constexpr std::int32_t kLogoX = 120;
constexpr std::int32_t kLogoY = 185;
constexpr std::int32_t kLogoFrameWidth = 80;
constexpr std::int32_t kLogoFrameHeight = 60;
constexpr std::int32_t kLogoLastFrame = 23;
constexpr std::int32_t kLogoFramesPerSecond = 24;
constexpr std::int32_t kNameX = 200;
constexpr std::int32_t kNameY = 190;

constexpr std::uint32_t kFadePeriodMs = 40;
constexpr std::int32_t kFadeSteps = 32;

enum PresentsStep : std::int32_t {
  StepOpenWhite = 0,
  StepWaitWhite = 1,
  StepCompose = 2,
  StepHandOver = 3,
};

void OpenWhite(Game& game) {
  platform::SetMenuItemEnabled(game.mainWindow, kCommandMenu, false);
  if (game.frameBuffer != nullptr) game.frameBuffer->FillBox(0, 0, kWidth, kHeight, kWhite);
  game.stopwatch.Start();
}

// A pass of the white pause: a title picture decoded, when it is time for that. Returns the
// clock reading at which the next pass is wanted.
std::uint32_t WaitWhite(Game& game, std::uint32_t elapsed) {
  if (elapsed < kDecodeAheadFromMs) return game.stopwatch.ClockWhenElapsed(kDecodeAheadFromMs);
  // After a picture, the next pass comes as soon as the idle gate allows.
  if (DecodeTitlePictureAhead(game)) return game.stopwatch.ClockWhenElapsed(elapsed);
  return game.stopwatch.ClockWhenElapsed(kWhitePauseMs);
}

void ComposeAndStart(Game& game) {
  game.backBuffer.Create(kWidth, kHeight, 24);
  game.backBuffer.FillBox(0, 0, kWidth, kHeight, kWhite);
  game.backdrop.Create(kWidth, kHeight, 24);
  game.backdrop.FillBox(0, 0, kWidth, kHeight, kWhite);

  // Start-up has checked that both files exist; a picture that still fails to load leaves
  // its slot empty and the fade simply shows less.
  game.art1.LoadPng(HostPath(".\\res\\presents_logo.grk").c_str());
  game.art2.LoadPng(HostPath(".\\res\\presents_name.grk").c_str());

  LogoAnimation& logo = game.logoAnimations[0];
  logo.Setup(&game.backBuffer, &game.art1, &game.backdrop, kLogoX, kLogoY, 0, 0, kLogoFrameWidth,
             kLogoFrameHeight, kLogoLastFrame, true);
  game.backBuffer.Blit(game.art2, kNameX, kNameY, game.art2.Width(), game.art2.Height(), 0, 0);
  logo.Start(game.mainWindow, kLogoFramesPerSecond, false, true);

  // The fade reads the back buffer on every step while the logo keeps changing it, so the
  // logo is seen moving as the picture comes in.
  if (game.frameBuffer != nullptr) {
    game.transition.Start(game.mainWindow, TransitionKind::CrossFadeMmx, &game.backBuffer,
                          game.frameBuffer, kFadePeriodMs, true, kFadeSteps, nullptr);
  }
  game.transitionSkippable = true;
}

}  // namespace

void PresentsScene(Game& game) {
  switch (game.sceneStep) {
    case StepOpenWhite:
      OpenWhite(game);
      game.sceneStep = StepWaitWhite;
      break;
    case StepWaitWhite: {
      const std::uint32_t elapsed = game.stopwatch.Elapsed();
      if (elapsed < kWhitePauseMs) {
        game.nextPassTime = WaitWhite(game, elapsed);
        return;
      }
      game.sceneStep = StepCompose;
      break;
    }
    case StepCompose:
      ComposeAndStart(game);
      game.sceneStep = StepHandOver;
      break;
    case StepHandOver:
      if (game.transition.IsRunning()) return;
      game.sceneId = SceneTitle;
      game.sceneStep = 0;
      game.logoAnimations[0].Stop();
      break;
    default:
      break;
  }
}

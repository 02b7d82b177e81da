#include "app/application.h"

#include <array>
#include <string>

#include "app/artwork_check.h"
#include "app/idle_pass.h"
#include "base/shift_jis.h"
#include "platform/files/host_paths.h"
#include "scenes/scenes.h"
#include "scenes/window_actions.h"

namespace {

constexpr std::int32_t kStartWidth = 640;
constexpr std::int32_t kStartHeight = 480;
constexpr std::int32_t kDefaultFontHeight = 12;

void Warn(platform::WindowHandle owner, std::string_view caption, std::string_view text) {
  platform::ShowMessageBox(owner, ShiftJis(text), ShiftJis(caption), platform::MessageIcon::Warning,
                           platform::MessageButtons::Ok);
}

// The start-up error: the artwork the game needs, one file a line. A file that is there
// but cannot be used is named once more before the closing line.
std::string StartupErrorText(const ArtworkFile* unusable) {
  std::string text =
      "ゲームを起動するために必要な RESフォルダ、又はその中のファイルが足りません！\n"
      "起動には以下のファイルが必要です...\n"
      "\n";
  for (const ArtworkFile& file : kArtworkFiles) text += std::string(file.name) + "\n";
  text += "\n";
  if (unusable) text += std::string(unusable->name) + " は壊れているか、形式か大きさが違います。\n";
  return text + "プログラムを終了します。";
}

const std::string& MenuText(int which) {
  static const std::array<std::string, 5> texts = {ShiftJis("ゲーム(&G)"), ShiftJis("メニュー(&M)"),
                                                   ShiftJis("終了(&Q)"), ShiftJis("ヘルプ(&H)"),
                                                   ShiftJis("バージョン情報(&V)")};
  return texts[which];
}

}  // namespace

Application::Application(Game& game) : game(game) {}

Application::~Application() {
  // The game's timers draw into the frame buffer and with the default font: they stop
  // before either goes, and the game keeps no pointer to a frame buffer that is gone.
  game.StopTimers();
  game.frameBuffer = nullptr;
  game.mainWindow = nullptr;
}

std::optional<int> Application::StartUp() {
  const platform::MenuItem gameItems[] = {{MenuText(1), kCommandMenu}, {MenuText(2), kCommandQuit}};
  const platform::MenuItem helpItems[] = {{MenuText(4), kCommandAbout}};
  const platform::MenuPopup menu[] = {{MenuText(0), gameItems, 2}, {MenuText(3), helpItems, 1}};
  const std::string title = ShiftJis("トビメク");
  const platform::WindowDescription description{title, menu, 2};

  window = platform::CreateMainWindow(*this, description);
  if (window == nullptr) return 0;

  // Present first, then usable: a missing file is reported as such even when another is
  // broken.
  const bool present = ArtworkPresent();
  const ArtworkFile* unusable = present ? FirstUnusableArtwork() : nullptr;
  if (!present || unusable) {
    Warn(window, "トビメク- 起動エラー", StartupErrorText(unusable));
    return 0;
  }

  if (!SetClientSizeOrEnd(window, kStartWidth, kStartHeight)) return 0;
  platform::CentreOnDesktopAndShow(window);
  platform::InvalidateAll(window);

  defaultFont = Font::Create(ShiftJis("ＭＳ ゴシック"), kDefaultFontHeight);
  if (!defaultFont) {
    // In English too: a player without a Japanese font may see the Japanese line as boxes.
    Warn(window, "トビメク",
         "ゴシックフォントが見つかりませんでした！\n終了します。\n\n"
         "No Japanese gothic font was found. The game will now close.");
    return 0;
  }
  frameBuffer.UseFont(defaultFont.get());
  return std::nullopt;
}

int Application::Run() {
  if (std::optional<int> exitCode = StartUp()) return *exitCode;
  return platform::RunMessageLoop();
}

void Application::OnCreate(platform::WindowHandle created) {
  window = created;
  frameBuffer.Create(kStartWidth, kStartHeight, 24);
  game.frameBuffer = &frameBuffer;
  game.mainWindow = created;
  // The presents scene's first step runs while the window is being created, before the
  // first idle pass turns the boot scene into the presents scene.
  PresentsScene(game);
}

void Application::OnCloseRequested() { ConfirmClose(window); }

void Application::OnMenuCommand(std::uint32_t commandId) {
  switch (commandId) {
    case kCommandAbout:
      ShowAbout();
      break;
    case kCommandQuit:
      ConfirmClose(window);
      break;
    case kCommandMenu:
      game.sceneId = SceneTitle;
      game.sceneStep = 0;
      break;
    default:
      break;
  }
}

void Application::ShowAbout() {
  platform::ShowMessageBox(window,
                           ShiftJis("トビメク\n"
                                    "ver1.0\n"
                                    "\n"
                                    "制作：トビメク プロジェクト\n"
                                    "\n"
                                    "<<ライブラリ情報>>\n"
                                    "\n"
                                    "JPEG読込・保存ライブラリ\n"
                                    " libjpeg-turbo（Independent JPEG Group の成果に基づく）\n"
                                    "PNG読込・保存ライブラリ\n"
                                    " libpng（PNG Reference Library）と zlib"),
                           ShiftJis("バージョン情報"), platform::MessageIcon::Information,
                           platform::MessageButtons::Ok);
}

void Application::OnMouseMove(std::int32_t x, std::int32_t y) { game.OnMouseMove(x, y); }
void Application::OnLeftButtonDown(std::int32_t x, std::int32_t y) { game.OnLButtonDown(x, y); }
void Application::OnLeftButtonUp(std::int32_t x, std::int32_t y) { game.OnLButtonUp(x, y); }
void Application::OnRightButtonUp(std::int32_t x, std::int32_t y) { game.OnRButtonUp(x, y); }
void Application::OnKey(std::uint32_t keyCode) { game.OnKey(keyCode); }
platform::NextIdlePass Application::OnIdle() { return RunIdlePass(game); }

platform::PixelView Application::FrameBuffer() const {
  return {frameBuffer.Pixels(), frameBuffer.Width(), frameBuffer.Height(), frameBuffer.Stride()};
}

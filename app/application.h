// Application: the process's start-up and its one main window. It checks that the artwork
// is present and usable, opens and sizes the window, makes the default font, runs the
// loop, and turns the window's events into the Game's menu commands, input handlers and
// idle passes.
#pragma once

#include <memory>
#include <optional>

#include "game/game.h"
#include "gfx/font.h"
#include "gfx/surface.h"
#include "platform/platform.h"

class Application : public platform::EventSink {
 public:
  explicit Application(Game& game);
  ~Application() override;

  // Start-up up to the loop: the window (whose creation runs the presents scene's first
  // step), the artwork check (every file present, its header and size usable), the
  // 640×480 client area, showing the window and the default font. Returns the exit code when
  // start-up ended the program, nullopt to go on.
  std::optional<int> StartUp();
  // StartUp, then the loop; the process's exit code.
  int Run();

  Surface& FrameSurface() { return frameBuffer; }

  // platform::EventSink
  void OnCreate(platform::WindowHandle window) override;
  void OnCloseRequested() override;
  void OnMenuCommand(std::uint32_t commandId) override;
  void OnMouseMove(std::int32_t x, std::int32_t y) override;
  void OnLeftButtonDown(std::int32_t x, std::int32_t y) override;
  void OnLeftButtonUp(std::int32_t x, std::int32_t y) override;
  void OnRightButtonUp(std::int32_t x, std::int32_t y) override;
  void OnKey(std::uint32_t keyCode) override;
  platform::NextIdlePass OnIdle() override;
  platform::PixelView FrameBuffer() const override;

 private:
  void ShowAbout();

  Game& game;
  // Declared before the frame buffer so that it outlives it: the frame buffer draws with it.
  std::unique_ptr<Font> defaultFont;
  Surface frameBuffer;
  platform::WindowHandle window = nullptr;
};

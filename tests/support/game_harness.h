// A whole program on the headless backend: a fresh working directory (with or without the
// artwork), a Game and its Application, started up as the real entry would start them.
// Tests then post events and advance the virtual clock through platform/headless.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/application.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "support/temp_directory.h"

class GameHarness {
 public:
  enum class Artwork { Present, Absent };
  // `beforeGame` runs in the fresh working directory before the Game is made (to lay out
  // files the Game reads when it starts).
  explicit GameHarness(Artwork artwork = Artwork::Present,
                       const std::function<void()>& beforeGame = {});
  ~GameHarness();

  // Runs start-up; the exit code when start-up ended the program.
  std::optional<int> StartUp() { return application->StartUp(); }

  // Ends the program as the entry does: the application (window, frame buffer, default
  // font) goes first, then the Game, whose destructor saves the ranking.
  void EndProgram();

  Game& TheGame() { return *game; }
  Surface& FrameBuffer() { return application->FrameSurface(); }
  Application& App() { return *application; }
  const TempDirectory& Directory() const { return directory; }

 private:
  TempDirectory directory;
  std::unique_ptr<Game> game;
  std::unique_ptr<Application> application;
};

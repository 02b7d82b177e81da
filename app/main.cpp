// The program's entry: one Game for the whole run and the application that shows it.
#include <memory>

#include "app/application.h"
#include "app/command_line.h"
#include "app/game_folders.h"
#include "game/game.h"

int main(int argc, char** argv) {
  platform::TakeBackendOptions(argc, argv);
  if (std::optional<int> exitCode = HandleCommandLine(argc, argv)) return *exitCode;
  ChooseGameFolders();
  if (platform::HandOverToRunningGame()) return 0;

  // The Game is large (the card map alone is 481,401 bytes), so it lives on the heap, once.
  // Its construction reads the ranking file; its destruction, after the window's frame
  // buffer and the default font are gone, writes it back.
  auto game = std::make_unique<Game>();
  int exitCode;
  {
    Application application(*game);
    exitCode = application.Run();
  }
  game.reset();
  return exitCode;
}

// The program's own command line: it knows only --help and --version. The backend takes
// its toolkit's options (a display to use and the like) out of the arguments first.
#pragma once

#include <optional>
#include <string>

enum class CommandLineAction { Play, ShowHelp, ShowVersion, Misuse };

struct CommandLine {
  CommandLineAction action = CommandLineAction::Play;
  std::string misused;  // the first argument not understood, for Misuse
};

// argv[0] is the program's name and is not looked at.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help and --version print (standard output), and the short usage that follows a
// misused argument (standard error).
std::string HelpText();
std::string VersionText();
std::string UsageText(const std::string& misused);

// Exit status after a misused argument, as command-line tools use it.
constexpr int kMisuseExitCode = 2;
// Exit status when what --help or --version prints could not be written.
constexpr int kOutputFailedExitCode = 1;

// Parses, prints what the command line asked for and returns the exit code when the
// program ends here; nullopt when the game is to be played.
std::optional<int> HandleCommandLine(int argc, const char* const* argv);

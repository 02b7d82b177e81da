#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef TOBIMEKU_VERSION
// Stands in when the build defines no version; a definition must be something a std::string can
// append, such as a quoted literal.
#define TOBIMEKU_VERSION "unknown"
#endif

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  // Every path through the body returns, so only argv[1] is ever examined: "--version junk" shows
  // the version and "junk" goes unreported.
  for (int i = 1; i < argc; ++i) {
    // As a string_view, == compares the characters; on the raw pointers it would compare
    // addresses.
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return {CommandLineAction::ShowHelp, {}};
    if (argument == "--version") return {CommandLineAction::ShowVersion, {}};
    // The game takes no files and no other options: anything else is a mistake worth
    // reporting rather than ignoring.
    return {CommandLineAction::Misuse, std::string(argument)};
  }
  // Reached without arguments: the default action, Play, with misused empty.
  return {};
}

std::string HelpText() {
  return "Usage: tobimeku [OPTION]\n"
         "トビメク: a Concentration card game. Turn two cards at a time; a black card pairs\n"
         "with the red card of the same rank, and the two jokers pair.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "      --version  show the version and exit\n"
         "\n"
         "The toolkit's own options are accepted too, e.g. --display=DISPLAY.\n"
         "\n"
         "Started in a folder that holds res/, the game works there; otherwise it keeps\n"
         "its ranking (record.rck) in ${XDG_DATA_HOME:-~/.local/share}/tobimeku/ and\n"
         "loads its artwork from the installed data folder.\n";
}

std::string VersionText() {
  return std::string("tobimeku ") + TOBIMEKU_VERSION +
         "\nCode under the MIT licence, artwork under CC BY 4.0.\n";
}

std::string UsageText(const std::string& misused) {
  return "tobimeku: unknown option '" + misused + "'\nUsage: tobimeku [--help] [--version]\n";
}

namespace {

// Prints what --help or --version shows. A write that fails (a full disk, a pipe whose
// reader has gone) is said on standard error and ends the program with 1, so that a script
// does not take the missing text for success.
int PrintOrReport(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 && !std::ferror(stdout)) {
    return 0;
  }
  const int error = errno;
  std::fprintf(stderr, "tobimeku: cannot write to standard output: %s\n",
               error != 0 ? std::strerror(error) : "write error");
  return kOutputFailedExitCode;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, const char* const* argv) {
  const CommandLine commandLine = ParseCommandLine(argc, argv);
  switch (commandLine.action) {
    case CommandLineAction::Play:
      return std::nullopt;
    case CommandLineAction::ShowHelp:
      return PrintOrReport(HelpText());
    case CommandLineAction::ShowVersion:
      return PrintOrReport(VersionText());
    case CommandLineAction::Misuse:
      std::fputs(UsageText(commandLine.misused).c_str(), stderr);
      return kMisuseExitCode;
  }
  return std::nullopt;
}

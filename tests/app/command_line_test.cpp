// The program's own command line, before the game starts.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
  std::vector<const char*> arguments;  // after the program's name
  CommandLineAction action;
  // Empty when nothing was misused, but also when the misused argument was itself empty, so the
  // action must be checked too.
  const char* misused;
};

TEST(CommandLine, ArgumentsDecideWhatHappens) {
  // The first argument decides: "--help --bogus" shows help, "--bogus --help" is misuse of
  // "--bogus". Names must match whole, so "--versions" is misuse.
  const Case cases[] = {
      {{}, CommandLineAction::Play, ""},
      {{"--help"}, CommandLineAction::ShowHelp, ""},
      {{"-h"}, CommandLineAction::ShowHelp, ""},
      {{"--version"}, CommandLineAction::ShowVersion, ""},
      {{"--help", "--bogus"}, CommandLineAction::ShowHelp, ""},
      {{"--bogus", "--help"}, CommandLineAction::Misuse, "--bogus"},
      {{"--versions"}, CommandLineAction::Misuse, "--versions"},
      {{"-"}, CommandLineAction::Misuse, "-"},
      {{"record.rck"}, CommandLineAction::Misuse, "record.rck"},
      {{""}, CommandLineAction::Misuse, ""},
  };
  for (const Case& c : cases) {
    // The program's name takes index 0, so a case with one argument is parsed with a count of 2.
    std::vector<const char*> argv = {"tobimeku"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const CommandLine parsed = ParseCommandLine(int(argv.size()), argv.data());
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.misused, c.misused);
  }
}

TEST(CommandLine, MisuseNamesTheArgumentAndEndsWithTwo) {
  const std::vector<const char*> argv = {"tobimeku", "--frobnicate"};
  EXPECT_EQ(HandleCommandLine(int(argv.size()), argv.data()), 2);
  EXPECT_NE(UsageText("--frobnicate").find("'--frobnicate'"), std::string::npos);
  // A count of 1 leaves "--frobnicate" outside the arguments, so this is a plain start and yields
  // no exit code.
  EXPECT_EQ(HandleCommandLine(1, argv.data()), std::nullopt);
}

}  // namespace

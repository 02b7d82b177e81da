// The main window's first show follows how the program was started: a shortcut set to run
// minimised starts the game minimised. One set to run maximised starts it at its own fixed
// size, since the game's picture never stretches; and a request to start hidden would
// leave a game nobody can reach, so the window shows all the same.
//
// How a program was started is fixed for its life: the test starts this program again with
// each show command, and the copy shows its window and reports how it came up.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_state.h"
#include "support/quiet_sink.h"

namespace {

constexpr wchar_t kChildOption[] = L" --first-show-child";

// How the copy's window came up, as its exit code.
enum ShownAs : DWORD {
  kNoWindow = 20,
  kHidden,
  kMinimised,
  kMaximised,
  kStretched,  // shown normally, but not at the size the game set
  kNormal,
};

const char* Name(DWORD shown) {
  switch (shown) {
    case kNoWindow:
      return "no window";
    case kHidden:
      return "hidden";
    case kMinimised:
      return "minimised";
    case kMaximised:
      return "maximised";
    case kStretched:
      return "stretched";
    case kNormal:
      return "normal";
    default:
      return "the copy failed";
  }
}

// The copy's side: the window made, sized and shown as start-up does.
DWORD ShowAsStartUpDoes() {
  QuietSink sink;
  const platform::MenuItem items[] = {{"&Quit", 2}};
  const platform::MenuPopup menu[] = {{"&Game", items, 1}};
  const platform::WindowHandle window =
      platform::CreateMainWindow(sink, platform::WindowDescription{"first show", menu, 1});
  if (!window || !platform::SetClientSizeKeepingCentre(window, 640, 480)) return kNoWindow;
  platform::CentreOnDesktopAndShow(window);
  const HWND frame = platform::win32::State().window;
  if (!IsWindowVisible(frame)) return kHidden;
  if (IsIconic(frame)) return kMinimised;
  if (IsZoomed(frame)) return kMaximised;
  RECT client{};
  GetClientRect(frame, &client);
  const int scale = platform::win32::State().scale;
  if (client.right != 640 * scale || client.bottom != 480 * scale) return kStretched;
  return kNormal;
}

// Started as the copy, the program does only that, before any test runs.
[[maybe_unused]] const bool kIsTheCopy = [] {
  if (!std::wcsstr(GetCommandLineW(), kChildOption)) return false;
  ExitProcess(ShowAsStartUpDoes());
  return true;
}();

// Starts a copy with `show` as its starter's show command (none: started plainly); how its
// window came up.
DWORD ShownWhenStartedWith(std::optional<WORD> show) {
  std::wstring program(MAX_PATH, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), DWORD(program.size())));
  std::wstring commandLine = L"\"" + program + L"\"" + kChildOption;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (show) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *show;
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    ADD_FAILURE() << "the copy could not be started: error " << GetLastError();
    return 0;
  }
  DWORD shown = 0;
  if (WaitForSingleObject(process.hProcess, 60'000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &shown);
  } else {
    ADD_FAILURE() << "the copy did not end";
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return shown;
}

TEST(Win32FirstShow, FollowsTheShowCommandTheGameWasStartedWith) {
  const struct {
    const char* name;
    std::optional<WORD> show;
    DWORD expected;
  } cases[] = {
      {"started plainly", std::nullopt, kNormal},
      {"a shortcut set to run normally", SW_SHOWNORMAL, kNormal},
      {"a shortcut set to run minimised", SW_SHOWMINNOACTIVE, kMinimised},
      {"asked to show minimised and active", SW_SHOWMINIMIZED, kMinimised},
      {"a shortcut set to run maximised", SW_SHOWMAXIMIZED, kNormal},
      {"asked to start hidden", SW_HIDE, kNormal},
  };
  for (const auto& c : cases) {
    const DWORD shown = ShownWhenStartedWith(c.show);
    EXPECT_EQ(shown, c.expected) << c.name << ": came up " << Name(shown) << ", not "
                                 << Name(c.expected);
  }
}

}  // namespace

// The game's question boxes on Windows: their Yes and No buttons speak Japanese whatever
// the system's language, each label fits its button, and the answer comes back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/shift_jis.h"
#include "platform/platform.h"
#include "support/quiet_sink.h"

namespace {

struct ButtonSeen {
  std::wstring label;
  int labelWidth = 0;  // the label's width in the button's own font
  int buttonWidth = 0;
};

struct BoxSeen {
  bool found = false;
  ButtonSeen yes;
  ButtonSeen no;
};

BoxSeen seen;

ButtonSeen LookAtButton(HWND button) {
  ButtonSeen result;
  wchar_t label[64] = {};
  GetWindowTextW(button, label, 64);
  result.label = label;
  HDC dc = GetDC(button);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
  RECT text{};
  DrawTextW(dc, label, -1, &text, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, previous);
  ReleaseDC(button, dc);
  result.labelWidth = text.right - text.left;
  RECT client{};
  GetClientRect(button, &client);
  result.buttonWidth = client.right - client.left;
  return result;
}

BOOL CALLBACK FindBox(HWND window, LPARAM) {
  HWND yes = GetDlgItem(window, IDYES);
  HWND no = GetDlgItem(window, IDNO);
  if (!yes || !no) return TRUE;
  seen.found = true;
  seen.yes = LookAtButton(yes);
  seen.no = LookAtButton(no);
  // Answers as a player clicking Yes would.
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(yes));
  return FALSE;
}

// Runs inside the box's own message loop, once the box is up.
void CALLBACK LookAtOpenBox(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
  if (seen.found) KillTimer(nullptr, timer);
}

TEST(Win32MessageBox, YesAndNoAreJapaneseAndEachLabelFitsItsButton) {
  QuietSink sink;
  const std::string title = ShiftJis("トビメク");
  platform::WindowHandle window =
      platform::CreateMainWindow(sink, platform::WindowDescription{title, nullptr, 0});
  ASSERT_NE(window, nullptr);
  seen = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, LookAtOpenBox);
  ASSERT_NE(timer, 0u);
  const platform::MessageAnswer answer =
      platform::ShowMessageBox(window, ShiftJis("ゲームを続けますか？"), ShiftJis("コンティニュー"),
                               platform::MessageIcon::Question, platform::MessageButtons::YesNo);
  KillTimer(nullptr, timer);
  platform::DestroyWindow(window);

  ASSERT_TRUE(seen.found);
  EXPECT_EQ(answer, platform::MessageAnswer::Yes);
  EXPECT_EQ(seen.yes.label, L"\x306F\x3044(&Y)");
  EXPECT_EQ(seen.no.label, L"\x3044\x3044\x3048(&N)");
  // A button's face draws its label inside a frame a few pixels wide on each side.
  for (const ButtonSeen& button : {seen.yes, seen.no}) {
    EXPECT_LE(button.labelWidth + 8, button.buttonWidth)
        << "label " << button.labelWidth << " px, button " << button.buttonWidth << " px";
  }
}

}  // namespace

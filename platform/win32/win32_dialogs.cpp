// Modal message boxes and the name-entry field (a real edit control, so that the
// system's input methods work for Japanese names).
#include <algorithm>

#include "platform/win32/win32_state.h"
#include "platform/win32/win32_text.h"

namespace platform::win32 {

Rect& TextFieldGameRect() {
  static Rect rect;
  return rect;
}

void LayOutTextField() {
  BackendState& s = State();
  if (!s.textField) return;
  const Rect& rect = TextFieldGameRect();
  const int scale = s.scale;
  // The game's small gothic at a character height of 12 game pixels, as in the picture
  // around the field. The system's font mapper supplies the nearest Japanese gothic.
  HFONT font = CreateFontW(-12 * scale, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE,
                           L"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF");  // ＭＳ ゴシック
  SendMessageW(s.textField, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (s.textFieldFont) DeleteObject(s.textFieldFont);
  s.textFieldFont = font;
  SetWindowPos(s.textField, nullptr, rect.left * scale, rect.top * scale, rect.Width() * scale,
               rect.Height() * scale, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// The game speaks Japanese whatever the system's language: its Yes and No buttons do too.
// The box is renamed once it has laid itself out (its WM_INITDIALOG has returned) and
// before it is first shown.
HHOOK buttonHook = nullptr;

// A button's place in its box's client area.
RECT PlaceInBox(HWND box, HWND button) {
  RECT rect;
  GetWindowRect(button, &rect);
  MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The box sized its Yes and No buttons for the system's own labels; where the Japanese
// ones are wider, both buttons widen alike (a character's height of room around the
// label) and stay centred in the box, which widens too when they would not fit it.
void FitButtonsToLabels(HWND box) {
  HWND yes = GetDlgItem(box, IDYES);
  HWND no = GetDlgItem(box, IDNO);
  if (!yes || !no) return;
  HDC dc = GetDC(yes);
  HGDIOBJ previousFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(yes, WM_GETFONT, 0, 0)));
  int widest = 0;
  int textHeight = 0;
  for (HWND button : {yes, no}) {
    wchar_t label[32] = {};
    GetWindowTextW(button, label, 32);
    RECT text{};
    DrawTextW(dc, label, -1, &text, DT_CALCRECT | DT_SINGLELINE);
    widest = std::max(widest, int(text.right - text.left));
    textHeight = std::max(textHeight, int(text.bottom - text.top));
  }
  SelectObject(dc, previousFont);
  ReleaseDC(yes, dc);

  const RECT yesPlace = PlaceInBox(box, yes);
  const RECT noPlace = PlaceInBox(box, no);
  const int width = widest + 2 * textHeight;
  if (width <= yesPlace.right - yesPlace.left && width <= noPlace.right - noPlace.left) return;
  const int gap = noPlace.left - yesPlace.right;
  const int row = 2 * width + gap;
  RECT client;
  GetClientRect(box, &client);
  const int growth = std::max(0, row + 2 * textHeight - int(client.right));
  if (growth > 0) {
    RECT frame;
    GetWindowRect(box, &frame);
    SetWindowPos(box, nullptr, frame.left - growth / 2, frame.top,
                 frame.right - frame.left + growth, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(box, &client);
  }
  const int left = (client.right - row) / 2;
  MoveWindow(yes, left, yesPlace.top, width, yesPlace.bottom - yesPlace.top, TRUE);
  MoveWindow(no, left + width + gap, noPlace.top, width, noPlace.bottom - noPlace.top, TRUE);
}

LRESULT CALLBACK NameButtonsInJapanese(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_INITDIALOG) {
    HWND box = message->hwnd;
    if (GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO)) {
      SetDlgItemTextW(box, IDYES, L"\x306F\x3044(&Y)");       // はい
      SetDlgItemTextW(box, IDNO, L"\x3044\x3044\x3048(&N)");  // いいえ
      FitButtonsToLabels(box);
      UnhookWindowsHookEx(buttonHook);
      buttonHook = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace
}  // namespace platform::win32

namespace platform {

using namespace win32;

MessageAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) {
  BackendState& s = State();
  HWND parent = (owner == MainWindowTag() && s.window) ? s.window : nullptr;
  UINT style = icon == MessageIcon::Warning    ? MB_ICONWARNING
               : icon == MessageIcon::Question ? MB_ICONQUESTION
                                               : MB_ICONINFORMATION;
  style |= buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
  // Without an owner the box is modal to every window of the program, and comes to the
  // front although no window of ours is active.
  if (!parent) style |= MB_TASKMODAL | MB_SETFOREGROUND;

  // While the box is open the scenes do not run; timers go on ticking through its loop.
  ++s.modalDepth;
  if (buttons == MessageButtons::YesNo && !buttonHook)
    buttonHook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, NameButtonsInJapanese, nullptr, GetCurrentThreadId());
  const int response =
      MessageBoxW(parent, WideFromShiftJis(text).c_str(), WideFromShiftJis(caption).c_str(), style);
  if (buttonHook) {  // the box never came up
    UnhookWindowsHookEx(buttonHook);
    buttonHook = nullptr;
  }
  --s.modalDepth;

  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return response == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
}

WindowHandle CreateTextField(WindowHandle parent, const Rect& rect, std::string_view text) {
  BackendState& s = State();
  if (parent != MainWindowTag() || !s.window) return nullptr;
  if (s.textField) ::DestroyWindow(s.textField);
  // A child and visible, nothing more: no border, and no automatic horizontal scrolling,
  // so the text can grow no wider than the field.
  s.textField = CreateWindowExW(
      0, L"EDIT", WideFromShiftJis(text).c_str(), WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, s.window,
      reinterpret_cast<HMENU>(INT_PTR(kTextFieldControlId)), GetModuleHandleW(nullptr), nullptr);
  if (!s.textField) return nullptr;
  TextFieldGameRect() = rect;
  LayOutTextField();
  return TextFieldTag();
}

std::string TextFieldText(WindowHandle field) {
  BackendState& s = State();
  if (field != TextFieldTag() || !s.textField) return {};
  const int length = GetWindowTextLengthW(s.textField);
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(s.textField, wide.data(), length + 1);
  wide.resize(static_cast<std::size_t>(std::max(got, 0)));
  return Utf8FromWide(wide);
}

}  // namespace platform

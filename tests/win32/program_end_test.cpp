// The end of the program on Windows, when start-up has ended it before the loop: the boxes
// shown then (the start-up error, the ranking's save failure) wait for the player, and a
// window that outlives the application behind it asks that application nothing more.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "platform/platform.h"
#include "platform/win32/win32_state.h"
#include "support/quiet_sink.h"

namespace {

// The boxes the player answered, by their text.
std::vector<std::wstring> answered;

BOOL CALLBACK AnswerYes(HWND window, LPARAM) {
  HWND yes = GetDlgItem(window, IDYES);
  if (!yes || !IsWindowVisible(window)) return TRUE;
  wchar_t text[256] = {};
  GetDlgItemTextW(window, 0xFFFF, text, 256);  // a box's text is its static control's
  answered.push_back(text);
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), reinterpret_cast<LPARAM>(yes));
  return FALSE;
}

// Runs inside an open box's own message loop, as a player's click would.
void CALLBACK AnswerOpenBox(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), AnswerYes, 0);
}

// A question box as the game asks it, answered by the player once it is up.
platform::MessageAnswer AskAndAnswer(platform::WindowHandle owner, const char* text) {
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerOpenBox);
  EXPECT_NE(timer, 0u);
  const platform::MessageAnswer answer =
      platform::ShowMessageBox(owner, ShiftJis(text), ShiftJis("トビメク"),
                               platform::MessageIcon::Question, platform::MessageButtons::YesNo);
  KillTimer(nullptr, timer);
  return answer;
}

platform::WindowHandle MakeWindow(platform::EventSink& sink) {
  const std::string title = ShiftJis("トビメク");
  return platform::CreateMainWindow(sink, platform::WindowDescription{title, nullptr, 0});
}

// Start-up ends the program (the artwork is missing, say) before the loop runs: it quits,
// its box and the boxes of the program's end still wait for an answer, and the loop, run
// all the same, ends at once with the exit code.
TEST(Win32ProgramEnd, AQuitBeforeTheLoopLeavesLaterBoxesWaitingForAnAnswer) {
  QuietSink sink;
  const platform::WindowHandle window = MakeWindow(sink);
  ASSERT_NE(window, nullptr);
  answered.clear();

  platform::Quit(3);
  EXPECT_EQ(AskAndAnswer(window, "起動エラー"), platform::MessageAnswer::Yes);
  EXPECT_EQ(platform::RunMessageLoop(), 3);
  platform::DestroyWindow(window);
  EXPECT_EQ(AskAndAnswer(nullptr, "保存に失敗しました"), platform::MessageAnswer::Yes);

  const std::vector<std::wstring> expected = {L"\x8D77\x52D5\x30A8\x30E9\x30FC",  // 起動エラー
                                              L"\x4FDD\x5B58\x306B\x5931\x6557\x3057\x307E"
                                              L"\x3057\x305F"};  // 保存に失敗しました
  EXPECT_EQ(answered, expected) << "a box closed before it was answered";
}

// A sink whose frame buffer is one black picture.
class BlackPictureSink : public QuietSink {
 public:
  BlackPictureSink() : pixels(std::size_t(kStride) * 480, 0) {}
  platform::PixelView FrameBuffer() const override { return {pixels.data(), 640, 480, kStride}; }

 private:
  static constexpr int kStride = 640 * 3;
  std::vector<std::uint8_t> pixels;
};

// Start-up ended after the window was shown (no font): the application goes while its
// window stays up behind the ranking's save-failure box. A repaint asked for from outside,
// and the player's clicks, reach nothing that is gone; the window shows white.
TEST(Win32ProgramEnd, AWindowThatOutlivesItsSinkAsksItNothingMore) {
  auto sink = std::make_unique<BlackPictureSink>();
  const platform::WindowHandle window = MakeWindow(*sink);
  ASSERT_NE(window, nullptr);
  // Gone at the end whatever failed, so that nothing later paints it.
  const std::unique_ptr<platform::WindowTag, void (*)(platform::WindowHandle)> destroyed(
      window, platform::DestroyWindow);
  ASSERT_TRUE(platform::SetClientSizeKeepingCentre(window, 640, 480));
  platform::CentreOnDesktopAndShow(window);
  const HWND frame = platform::win32::State().window;
  const auto colourAt = [frame](int x, int y) {
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(frame);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(frame, dc);
    return colour;
  };
  EXPECT_EQ(colourAt(320, 240), RGB(0, 0, 0));

  sink.reset();
  ASSERT_EQ(platform::win32::State().sink, nullptr) << "the window still holds the gone sink";
  EXPECT_EQ(colourAt(320, 240), RGB(255, 255, 255));
  SendMessageW(frame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(320, 240));
  SendMessageW(frame, WM_LBUTTONUP, 0, MAKELPARAM(320, 240));
  SendMessageW(frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(frame)) << "the close box closes the window only through the game";
}

}  // namespace

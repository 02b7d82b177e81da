// The name field as a real edit control: initial text, what the player types, and its
// limit: without automatic horizontal scrolling it takes no more than its width holds.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/shift_jis.h"
#include "platform/platform.h"
#include "platform/win32/win32_state.h"
#include "support/quiet_sink.h"

namespace {

class Win32TextField : public testing::Test {
 protected:
  void SetUp() override {
    const std::string title = ShiftJis("トビメク");
    const platform::WindowDescription description{title, nullptr, 0};
    window = platform::CreateMainWindow(sink, description);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(platform::SetClientSizeKeepingCentre(window, 800, 600));
    field =
        platform::CreateTextField(window, Rect{201, 205, 391, 225}, ShiftJis("名前をここに入力"));
    ASSERT_NE(field, nullptr);
    edit = platform::win32::State().textField;
    ASSERT_NE(edit, nullptr);
  }
  void TearDown() override { platform::DestroyWindow(window); }

  void Type(wchar_t character, int times) {
    for (int i = 0; i < times; ++i) SendMessageW(edit, WM_CHAR, character, 0);
  }

  QuietSink sink;
  platform::WindowHandle window = nullptr;
  platform::WindowHandle field = nullptr;
  HWND edit = nullptr;
};

TEST_F(Win32TextField, HoldsItsInitialTextAsAChildWithoutBorderOrScrolling) {
  EXPECT_EQ(platform::TextFieldText(field), "名前をここに入力");
  const LONG style = GetWindowLongW(edit, GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & (WS_BORDER | ES_AUTOHSCROLL));
  EXPECT_EQ(GetDlgCtrlID(edit), platform::win32::kTextFieldControlId);
  RECT client{};
  GetClientRect(edit, &client);
  const int scale = platform::win32::State().scale;
  EXPECT_EQ(client.right, 190 * scale);
  EXPECT_EQ(client.bottom, 20 * scale);
}

TEST_F(Win32TextField, TakesNoMoreThanItsWidthHolds) {
  SetWindowTextW(edit, L"");
  Type(L'W', 200);
  const std::string text = platform::TextFieldText(field);
  EXPECT_GT(text.size(), 5u);    // it does take typing
  EXPECT_LT(text.size(), 200u);  // but stops at its right edge
  EXPECT_EQ(text, std::string(text.size(), 'W'));
}

TEST_F(Win32TextField, GivesTypedCharactersBackAsUtf8) {
  SetWindowTextW(edit, L"");
  Type(L'\x00E9', 1);  // no Shift-JIS form: the game decides, so it arrives as typed
  Type(L'\x540D', 1);
  EXPECT_EQ(platform::TextFieldText(field), "é名");
}

TEST_F(Win32TextField, IsGoneOnceDestroyed) {
  platform::DestroyWindow(field);
  EXPECT_EQ(platform::win32::State().textField, nullptr);
  EXPECT_EQ(platform::TextFieldText(field), "");
}

}  // namespace

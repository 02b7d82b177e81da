// The main window's class name is how other programs find a running game: a second start
// of the game brings the first one's window to the front by it.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/win32_state.h"
#include "support/quiet_sink.h"

namespace {

TEST(Win32WindowClass, TheRunningGameIsFoundByItsClassName) {
  QuietSink sink;
  const platform::MenuItem items[] = {{"&Quit", 2}};
  const platform::MenuPopup menu[] = {{"&Game", items, 1}};
  const platform::WindowHandle window =
      platform::CreateMainWindow(sink, platform::WindowDescription{"window class", menu, 1});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(FindWindowW(L"pelmova.", nullptr), platform::win32::State().window);
  platform::DestroyWindow(window);
  EXPECT_EQ(FindWindowW(L"pelmova.", nullptr), nullptr);
}

}  // namespace

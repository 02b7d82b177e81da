// The main window's frame on Windows: a client size set while the window is minimised is
// the size it comes back with, and a change of monitor scale takes the place the system
// suggests for the window, at a whole scale.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "base/shift_jis.h"
#include "platform/platform.h"
#include "platform/win32/win32_state.h"
#include "support/quiet_sink.h"

namespace {

POINT CentreOf(const RECT& rect) {
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class Win32WindowGeometry : public testing::Test {
 protected:
  void SetUp() override {
    // A menu bar as the game's has, so that the frame is measured as the game's is.
    const std::string gameLabel = ShiftJis("ゲーム(&G)");
    const std::string quitLabel = ShiftJis("終了(&Q)");
    const platform::MenuItem items[] = {{quitLabel, 2}};
    const platform::MenuPopup menu[] = {{gameLabel, items, 1}};
    const std::string title = ShiftJis("トビメク");
    window = platform::CreateMainWindow(sink, platform::WindowDescription{title, menu, 1});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(platform::SetClientSizeKeepingCentre(window, 640, 480));
    platform::CentreOnDesktopAndShow(window);
    frame = platform::win32::State().window;
    scale = platform::win32::State().scale;
    ASSERT_TRUE(IsWindowVisible(frame));
    ASSERT_FALSE(IsIconic(frame));
  }
  void TearDown() override { platform::DestroyWindow(window); }

  RECT FrameRect() const {
    RECT rect{};
    GetWindowRect(frame, &rect);
    return rect;
  }
  // The client area in device pixels.
  SIZE ClientPixels() const {
    RECT client{};
    GetClientRect(frame, &client);
    return SIZE{client.right, client.bottom};
  }

  QuietSink sink;
  platform::WindowHandle window = nullptr;
  HWND frame = nullptr;
  int scale = 1;
};

// The player clicks スタート (or uses the menu during play) and minimises the window before
// the game sets its new size: the window comes back at that size, around the same centre.
TEST_F(Win32WindowGeometry, ASizeSetWhileMinimisedIsTheSizeTheWindowComesBackWith) {
  const struct {
    const char* name;
    TextSize from;
    TextSize to;
  } cases[] = {
      {"the title's size to the table's", {640, 480}, {800, 600}},
      {"the table's size back to the title's", {800, 600}, {640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(platform::SetClientSizeKeepingCentre(window, c.from.cx, c.from.cy));
    const POINT centre = CentreOf(FrameRect());

    ShowWindow(frame, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(frame));
    ASSERT_TRUE(platform::SetClientSizeKeepingCentre(window, c.to.cx, c.to.cy));
    EXPECT_TRUE(IsIconic(frame)) << "setting the size brought the window back up";
    EXPECT_EQ(platform::win32::State().gameSize, c.to);

    ShowWindow(frame, SW_RESTORE);
    ASSERT_FALSE(IsIconic(frame));
    const SIZE client = ClientPixels();
    EXPECT_EQ(client.cx, c.to.cx * scale);
    EXPECT_EQ(client.cy, c.to.cy * scale);
    const POINT restored = CentreOf(FrameRect());
    EXPECT_LE(std::abs(restored.x - centre.x), 1) << restored.x << " against " << centre.x;
    EXPECT_LE(std::abs(restored.y - centre.y), 1) << restored.y << " against " << centre.y;
  }
}

// Dragged onto a monitor of another scale, the window is told where the system would have
// it there. It goes to that place, so that it does not flip back to the monitor it came
// from, and keeps a client area of whole device pixels per game pixel.
TEST_F(Win32WindowGeometry, AScaleChangeTakesThePlaceTheSystemSuggests) {
  const UINT dpi = GetDpiForWindow(frame);
  const struct {
    const char* name;
    int dx, dy;           // the suggested place, from where the window is
    int growthInPercent;  // the suggested size, against the window's
  } cases[] = {
      {"the same size elsewhere", -200, -150, 100},
      {"the system's own size for the new scale", 150, 100, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT now = FrameRect();
    RECT suggested{now.left + c.dx, now.top + c.dy, 0, 0};
    suggested.right = suggested.left + (now.right - now.left) * c.growthInPercent / 100;
    suggested.bottom = suggested.top + (now.bottom - now.top) * c.growthInPercent / 100;
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    const POINT centre = CentreOf(FrameRect());
    const POINT wanted = CentreOf(suggested);
    EXPECT_LE(std::abs(centre.x - wanted.x), 1) << centre.x << " against " << wanted.x;
    EXPECT_LE(std::abs(centre.y - wanted.y), 1) << centre.y << " against " << wanted.y;
    const SIZE client = ClientPixels();
    EXPECT_EQ(client.cx, 640 * scale);
    EXPECT_EQ(client.cy, 480 * scale);
  }
}

}  // namespace

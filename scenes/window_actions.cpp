/*
 * Both functions close the window in the same order, DestroyWindow and then Quit(0): one after a
 * failed resize, the other once the player has answered Yes.
 */
#include "scenes/window_actions.h"

#include "base/shift_jis.h"

bool SetClientSizeOrEnd(platform::WindowHandle window, std::int32_t width, std::int32_t height) {
  if (platform::SetClientSizeKeepingCentre(window, width, height)) return true;
  // The box is given the window, so it has to be shown before DestroyWindow.
  platform::ShowMessageBox(window, ShiftJis("クライアント領域調整に失敗しました"),
                           ShiftJis("トビメク"), platform::MessageIcon::Warning,
                           platform::MessageButtons::Ok);
  platform::DestroyWindow(window);
  platform::Quit(0);
  return false;
}

void ConfirmClose(platform::WindowHandle window) {
  platform::MessageAnswer answer =
      platform::ShowMessageBox(window, ShiftJis("終了しますか？"), ShiftJis("トビメク"),
                               platform::MessageIcon::Question, platform::MessageButtons::YesNo);
  if (answer != platform::MessageAnswer::Yes) return;
  platform::DestroyWindow(window);
  platform::Quit(0);
}

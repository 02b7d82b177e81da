// Modal message boxes and the name-entry text field, both elements of the page.
#include <cstdlib>
#include <string>

#include "base/shift_jis.h"
#include "platform/web/web_page.h"
#include "platform/web/web_state.h"

namespace platform {

// The box is the page's; the core waits here in a loop of its own, as under a desktop's
// modal loop: timers tick and the canvas is repainted, but no event reaches the game and
// no idle pass runs until the box is answered (a change of the pointer's reach is kept for
// the events after it).
MessageAnswer ShowMessageBox(WindowHandle, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) {
  web::BackendState& s = web::State();
  const int iconCode = icon == MessageIcon::Warning ? 0 : icon == MessageIcon::Question ? 1 : 2;
  tobimeku_page_open_message_box(ShiftJisToUtf8(text).c_str(), ShiftJisToUtf8(caption).c_str(),
                                 iconCode, buttons == MessageButtons::YesNo ? 1 : 0);
  ++s.modalDepth;
  int answer = -1;
  while (answer < 0) {
    int values[2] = {0, 0};
    for (web::PageEvent event;
         (event = web::PageEvent(tobimeku_page_next_event(values))) != web::PageEvent::None;) {
      if (event == web::PageEvent::BoxAnswer) answer = values[0];
      if (event == web::PageEvent::PointerReach) s.pointerReach = values[0];
    }
    if (answer >= 0) break;
    web::FireDueTimers();
    web::PaintDirty();
    tobimeku_page_wait(web::MillisecondsToNextTimer());
  }
  --s.modalDepth;
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return answer == 1 ? MessageAnswer::Yes : MessageAnswer::No;
}

WindowHandle CreateTextField(WindowHandle parent, const Rect& rect, std::string_view text) {
  web::BackendState& s = web::State();
  if (parent != web::MainWindowTag() || !s.windowExists) return nullptr;
  tobimeku_page_create_text_field(rect.left, rect.top, rect.Width(), rect.Height(),
                                  ShiftJisToUtf8(text).c_str());
  s.textFieldExists = true;
  return web::TextFieldTag();
}

std::string TextFieldText(WindowHandle field) {
  if (field != web::TextFieldTag() || !web::State().textFieldExists) return {};
  char* text = tobimeku_page_text_field_text();
  if (!text) return {};
  std::string result = text;
  std::free(text);
  return result;
}

}  // namespace platform

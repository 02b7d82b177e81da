// The page around the game: what the web backend asks of the JavaScript side that owns the
// document (web_page.js and the files it names: menu bar, canvas, message boxes, name
// field; web_storage.js: the player's folder and one game at a time; web_font.js: the
// slices of the font face; web_session.js runs main). Strings cross as UTF-8. The calls marked
// "waits" suspend the core (Asyncify) and resume it when the page has the answer; the page runs
// meanwhile.
#pragma once

#include <cstdint>

namespace platform::web {

// What the page queues for the loop; each event carries up to two numbers.
enum class PageEvent : int {
  None = 0,
  MouseMove = 1,     // x, y in game pixels
  LeftDown = 2,      // x, y
  LeftUp = 3,        // x, y
  RightUp = 4,       // x, y
  Key = 5,           // key code
  MenuCommand = 6,   // command id
  PointerReach = 7,  // reach in game pixels of the pointer events that follow (0: a mouse)
  BoxAnswer = 8,     // 0 OK, 1 Yes, 2 No
};

}  // namespace platform::web

extern "C" {
// The game's window: title, the menu as JSON ([{label, items: [{label, id}]}], "&" marks
// mnemonics) and the canvas; hidden until shown.
void tobimeku_page_create_window(const char* title, const char* menuJson);
void tobimeku_page_destroy_window();
void tobimeku_page_set_client_size(int width, int height);
void tobimeku_page_show_window();
void tobimeku_page_set_menu_enabled(std::uint32_t commandId, int enabled);
// Shows the rectangle [left, right) × [top, bottom) of the game's picture, kept at
// `pixels` as a canvas takes it (gfx/canvas_pixels.h: RGBA, rows top down).
void tobimeku_page_paint(const std::uint8_t* pixels, int width, int height, int left, int top,
                         int right, int bottom);

// Takes the oldest queued event into `values` (two numbers); None when the queue is empty.
int tobimeku_page_next_event(int* values);
// Waits until an event is queued or `milliseconds` have passed (negative: no time limit).
// Waits.
void tobimeku_page_wait(int milliseconds);

// Opens a modal box; its answer arrives as a BoxAnswer event. icon: 0 warning, 1 question,
// 2 information; buttons: 0 OK, 1 Yes and No.
void tobimeku_page_open_message_box(const char* text, const char* caption, int icon, int buttons);

void tobimeku_page_create_text_field(int left, int top, int width, int height, const char* text);
void tobimeku_page_destroy_text_field();
// The field's text, allocated with malloc (the caller frees it); null without a field.
char* tobimeku_page_text_field_text();

// Reads the player's folder from the browser's storage into `folder` (made when missing).
// 0 when it could not be read: the page has told the player that the ranking is not kept,
// and nothing will be written back. Waits.
int tobimeku_page_load_storage(const char* folder);
// Writes the folder back to the browser's storage, whole, in the background; nothing when
// it was not read.
void tobimeku_page_save_storage();
// 1 when this page now holds the game (until main returns), 0 when another tab of the
// game does. Waits.
int tobimeku_page_take_game_lock();

// The first frame is on the screen: the offline cache may fetch the site now, as nothing
// the player waits for competes with it any more.
void tobimeku_page_first_frame_drawn();
// Finds the slice of the game's face that holds `character` (Unicode), fetching it first
// where it has not arrived (for a moment at most; the fetch goes on after that), and writes
// the path where it lies in the file system into `path` (`size` bytes). 1 when it is there;
// 0 when it has not arrived (no network, a failed or slow download: a later call may find
// it); -1 when no slice holds the character. Waits.
int tobimeku_page_wait_for_slice(std::uint32_t character, char* path, int size);
}

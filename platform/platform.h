// The platform layer: the only door between the game and the desktop it runs on.
//
// The game core calls the functions below (window, menu, painting, message boxes, the one
// text field, timers, clocks, font lookup) and implements EventSink to receive what the
// desktop delivers back (creation, close request, menu commands, mouse, keys, idle passes).
// Exactly one backend is linked into a program: platform/gtk, platform/win32 or
// platform/web (the page, where the core is suspended while the page waits) for the real
// game, platform/headless for tests, which runs the same core on a virtual clock.
//
// Threads: every call in both directions happens on the one thread that runs the loop.
// Timer ticks are delivered on that thread too, between events, so no drawing of a tick
// ever overlaps drawing or painting done elsewhere.
//
// Text: every string handed to the layer is Shift-JIS, the game's own encoding; a backend
// converts it for its toolkit. The one exception is TextFieldText (see there).
//
// Paths: a folder or file the layer names (InstalledFolders, FontFile) is a game path as
// platform/files/host_paths.h describes it, UTF-8 on Windows; the core hands it to the
// system only through those helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/geometry.h"

namespace platform {

// Opaque identity of a window of the game: the main window or the name-entry field.
// Null means "no window"; calls given a null window do nothing.
struct WindowTag;
using WindowHandle = WindowTag*;

// A picture the backend paints: 24-bit, bytes blue-green-red, rows bottom-up.
struct PixelView {
  const std::uint8_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
};

enum class MessageIcon { Warning, Question, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MenuItem {
  std::string_view label;  // Shift-JIS, "&" marks the mnemonic
  std::uint32_t commandId;
};
struct MenuPopup {
  std::string_view label;
  const MenuItem* items;
  std::size_t itemCount;
};

struct WindowDescription {
  std::string_view title;  // Shift-JIS
  const MenuPopup* menu;
  std::size_t popupCount;
};

// When the game next needs an idle pass, as each pass answers it.
//
// The rule every backend keeps: passes run only when no event waits and no message box is
// open, at least about 10 ms apart (so scenes advance at most about 100 times a second).
// A pass is due
//   - about 10 ms after the last one, when that pass answered Soon;
//   - at `time` (a MillisecondClock value, possibly already past), when it answered AtTime;
//   - after any event delivered to the sink or any timer tick, whatever the answer was: an
//     event or a tick may leave state a scene polls, so it always re-arms the next pass;
//     (a tick while a message box is open brings its pass once the box has closed);
//   - otherwise never: the loop sleeps until the next event or tick.
// Only the answer of the latest pass counts. The loop's first pass is due at once.
// platform/common/idle_schedule.h keeps this rule; a backend only reports to it and wakes
// when it says.
struct NextIdlePass {
  enum class When : std::uint8_t { Soon, AtTime, OnActivity };
  When when = When::Soon;
  std::uint32_t time = 0;  // for AtTime

  static constexpr NextIdlePass Soon() { return {When::Soon, 0}; }
  static constexpr NextIdlePass AtTime(std::uint32_t time) { return {When::AtTime, time}; }
  static constexpr NextIdlePass OnActivity() { return {When::OnActivity, 0}; }
};

// What the desktop delivers to the game. Implemented by the core's application object.
class EventSink {
 public:
  // The backend forgets a sink that goes away: its window may outlive it (start-up can
  // end the program with the window still up, and the Game's end may show a box then),
  // and asks it nothing more, painting white instead. Defined by the backend.
  virtual ~EventSink();
  // The main window exists (hidden) and may be drawn into; delivered from CreateMainWindow
  // before it returns.
  virtual void OnCreate(WindowHandle window) = 0;
  // The player asked to close the window (close box, window menu, keyboard).
  virtual void OnCloseRequested() = 0;
  virtual void OnMenuCommand(std::uint32_t commandId) = 0;
  // Pointer positions are client coordinates of the main window in game pixels. While the
  // core handles one of these, PointerReach says how near a target must lie to be meant.
  virtual void OnMouseMove(std::int32_t x, std::int32_t y) = 0;
  virtual void OnLeftButtonDown(std::int32_t x, std::int32_t y) = 0;
  virtual void OnLeftButtonUp(std::int32_t x, std::int32_t y) = 0;
  virtual void OnRightButtonUp(std::int32_t x, std::int32_t y) = 0;
  virtual void OnKey(std::uint32_t keyCode) = 0;
  // The idle pass: runs the scenes once and says when the next pass is needed (see
  // NextIdlePass for when the backend calls it).
  virtual NextIdlePass OnIdle() = 0;
  // The picture to paint into the main window's client area (the frame buffer).
  virtual PixelView FrameBuffer() const = 0;
};

// The process -----------------------------------------------------------------------------

// Takes the backend's own command-line options (a display to use, for example) out of
// argv, leaving the program's own; needs no display. Called first, before anything else of
// the layer.
void TakeBackendOptions(int& argc, char**& argv);

// The folders of a game installed on this machine: the installed artwork (the files the
// game reads from "res"), found from the program's own location, and the player's folder
// the game works in when it is started somewhere without the artwork.
//
// Where the program comes as a folder of its own with its artwork beside it (Windows: the
// .exe with res\ beside it, from the zip or the installer), that folder is `program`, and
// `installedPlace` says whether it lies where installed programs go (Program Files, the
// player's own programs folder), where the game never keeps its ranking. Elsewhere
// `program` is empty. app/game_folders.h decides among the folders.
//
// `work` need not exist yet: on Linux $XDG_DATA_HOME/tobimeku, on Windows the player's
// %APPDATA%\tobimeku (the program's folder when the system names no such folder).
struct InstalledFolders {
  std::string artwork;
  std::string work;
  std::string program;
  bool installedPlace = false;
};
// Nullopt when no installed artwork belongs to this program (e.g. a build tree).
std::optional<InstalledFolders> FindInstalledFolders();

// One game at a time per player: when a copy is already running, asks it to bring its
// window to the front and returns true, and this copy should end with exit code 0.
// Otherwise this copy becomes the one running and the call returns false.
bool HandOverToRunningGame();

// Start-up and the loop ---------------------------------------------------------------------

// Creates the main window, hidden and white until first painted: a normal top-level window
// with a fixed-size frame (so a minimise box and no maximise box) and its menu; delivers
// OnCreate to the sink before returning. Null on failure.
WindowHandle CreateMainWindow(EventSink& sink, const WindowDescription& description);
// Runs events, timers and idle passes (as NextIdlePass describes) until Quit; returns
// Quit's exit code.
int RunMessageLoop();
// Ends the loop after the current event with this exit code.
void Quit(int exitCode);
// Destroys the window (and its text field); the loop goes on until Quit.
void DestroyWindow(WindowHandle window);

// Window geometry -------------------------------------------------------------------------

// Gives the window a client area of exactly width × height game pixels, keeping the centre
// of its frame where it was. A minimised window stays minimised and comes back at that
// size. False when the size cannot be set.
bool SetClientSizeKeepingCentre(WindowHandle window, std::int32_t width, std::int32_t height);
// Moves the window to the centre of the desktop and shows it. The first show follows how
// the program was started where the desktop says so (a shortcut set to run minimised
// starts it minimised), except that the fixed-size window never comes up maximised or
// hidden: then it shows normally.
void CentreOnDesktopAndShow(WindowHandle window);

// Painting ----------------------------------------------------------------------------------

// Marks a rectangle of the client area for repainting from the frame buffer.
void Invalidate(WindowHandle window, const Rect& rect);
void InvalidateAll(WindowHandle window);

// Menu --------------------------------------------------------------------------------------

void SetMenuItemEnabled(WindowHandle window, std::uint32_t commandId, bool enabled);

// Message boxes -----------------------------------------------------------------------------

// A modal box with its kind's icon, centred on its owner when shown, else on the screen; its lines
// break at the text's newlines. owner may be null. No idle pass runs meanwhile; timers tick.
MessageAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons);

// The name-entry text field --------------------------------------------------------------------

// A borderless single-line text field over the client area, initially holding text (Shift-JIS).
// It never scrolls: input that would make the text wider is refused. Input methods work there.
WindowHandle CreateTextField(WindowHandle parent, const Rect& rect, std::string_view text);
// What the field holds, as UTF-8: a typed name may contain characters Shift-JIS cannot
// hold, and the game decides what to do with them.
std::string TextFieldText(WindowHandle field);

// Pointer reach ---------------------------------------------------------------------------

// How far, in game pixels, a target may lie from the pointer event being delivered
// (OnMouseMove, OnLeftButtonDown, OnLeftButtonUp) and still be the one it is meant for.
// 0 for a mouse or pen: only the exact areas count. For a touch, the reach of a finger at
// the picture's current scale, so the core takes the nearest target within it. Outside
// those events, and on a backend without touch input, 0.
std::int32_t PointerReach();

// Time --------------------------------------------------------------------------------------

// Milliseconds on a monotonic clock; wraps at 2^32.
std::uint32_t MillisecondClock();
// Calendar time in whole seconds since the epoch.
std::int64_t CalendarSeconds();

// The smallest timer period in milliseconds the machine offers.
std::uint32_t TimerMinimumPeriod();

// Repeating timers, delivered on the loop's thread. Tick k is due at start + k × interval
// (no drift). Returns a non-zero id, or 0 when the timer cannot be started.
class TickReceiver {
 public:
  virtual ~TickReceiver() = default;
  virtual void OnPlatformTick(std::uint32_t timerId) = 0;
};
std::uint32_t StartRepeatingTimer(std::uint32_t intervalMs, TickReceiver& receiver);
void StopRepeatingTimer(std::uint32_t timerId);

// Fonts -------------------------------------------------------------------------------------

struct FontFile {
  std::string path;  // a game path: opened with OpenHostFontFace (platform/files)
  int faceIndex = 0;
};
// Finds the font file for a face name (Shift-JIS). When no installed font carries that
// name, falls back to a monospaced Japanese gothic. Empty when there is none at all.
std::optional<FontFile> FindFontFile(std::string_view faceName);
// Where a character `file` lacks may be found: a face of the same design that holds it. In
// the browser the page's first download carries only the game's own characters, and the
// rest of what a name can hold comes in slices of the face, fetched when a text needs one
// (this waits for it, a moment at most). A slice draws every character it holds exactly
// as the whole face does.
struct FontFileFor {
  std::optional<FontFile> file;  // the face that holds the character
  // None now, but a later call may find one: its slice has not arrived (no network, a
  // failed or slow download). False when no face of this design holds the character.
  bool mayArriveLater = false;
};
FontFileFor FindFontFileFor(const FontFile& file, char32_t character);

}  // namespace platform

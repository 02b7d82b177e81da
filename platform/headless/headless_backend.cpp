// The headless backend: the platform layer on a virtual clock, for tests.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "base/shift_jis.h"
#include "platform/common/idle_gate.h"
#include "platform/common/timer_table.h"
#include "platform/headless/headless.h"

namespace {

// The loop turns in slices of this many milliseconds: an idle pass that is due runs at the
// start of a slice, the slice's timers fire in time order during it.
constexpr std::uint32_t kSliceMs = 10;
constexpr std::int32_t kDesktopWidth = 1920;
constexpr std::int32_t kDesktopHeight = 1080;

// The timers count in microseconds; the virtual clock in whole milliseconds.
constexpr std::int64_t Microseconds(std::uint64_t milliseconds) {
  // The parameter is already 64 bits wide, so the product does not overflow where a 32-bit one
  // would: 1005 ms gives 1005000, and a 32-bit product would pass 2^32 after about 72 minutes.
  return static_cast<std::int64_t>(milliseconds) * 1000;
}

// Everything the platform functions and the test controls share. Reset replaces it with a fresh
// State, so the default values here are what each test starts from, and a new field needs its own
// default.
struct State {
  std::uint64_t now = 1000;  // virtual milliseconds, wider than the 32-bit clock it feeds
  // Stands still while the virtual clock advances; only SetCalendarSeconds and Reset change it.
  std::int64_t calendarSeconds = 1700000000;
  // Only reported through TimerMinimumPeriod; StartRepeatingTimer does not consult it.
  std::uint32_t minimumPeriod = 1;
  bool failNextResize = false;
  std::optional<platform::InstalledFolders> installed;

  // Not owned. Null before CreateMainWindow and again once the sink is destroyed, so each delivery
  // checks it first.
  platform::EventSink* sink = nullptr;
  std::int32_t pointerReach = 0;  // of the event being delivered
  bool windowExists = false;
  bool windowVisible = false;
  std::string title;
  TextSize client{};
  Rect frame{};
  // Command id to enabled state. An id that is not a key is not in the menu, so lookups must not
  // add one by accident.
  std::map<std::uint32_t, bool> menu;

  bool quitCalled = false;
  int exitCode = 0;

  std::deque<std::function<void()>> events;
  platform::IdleSchedule idle;
  std::vector<std::uint32_t> passTimes;
  platform::NextIdlePass lastAnswer = platform::NextIdlePass::OnActivity();
  platform::TimerTable timers;

  struct ScriptedAnswer {
    platform::MessageAnswer answer;
    std::uint32_t readingMilliseconds;
  };
  std::deque<ScriptedAnswer> answers;
  std::vector<headless::ShownMessageBox> shownBoxes;
  std::vector<headless::Invalidation> invalidations;

  bool fieldExists = false;
  Rect fieldRect{};
  std::string fieldInitialText;
  // Kept apart from the initial text, so a test can type a name and still check what the field was
  // opened with.
  std::string fieldText;
};

// Built on first use and never moved: Reset assigns into the same object, so a State reference
// held across it stays valid.
State& TheState() {
  static State state;
  return state;
}

// Distinct non-null tags for the two windows the game has.
platform::WindowTag* const kMainWindow = reinterpret_cast<platform::WindowTag*>(1);
// The tags are compared and handed out here but never dereferenced, so small integers are enough.
platform::WindowTag* const kTextField = reinterpret_cast<platform::WindowTag*>(2);

void Post(std::function<void()> event) { TheState().events.push_back(std::move(event)); }

// Fires the earliest timer due at or before `until`, the clock moved on to its due time;
// false when none is.
bool FireNextTimerUntil(std::uint64_t until) {
  // The limit is inclusive: with `until` at 1010, a timer due at exactly 1010 fires now, ahead of
  // the next turn's idle pass.
  State& s = TheState();
  const std::optional<std::int64_t> due = s.timers.NextDue();
  if (!due || *due > Microseconds(until)) return false;
  // The clock must read the due time while the tick runs, but never go back. From 1000, a tick due
  // at 1005 sets it to 1005; if a box has already moved it to 1030, a tick due at 1005 runs at
  // 1030.
  s.now = std::max(s.now, static_cast<std::uint64_t>(*due / 1000));
  s.timers.RunNextDue(Microseconds(s.now));
  // A tick may change state that a scene polls, so it re-arms the idle pass, also when it fires
  // under an open box.
  s.idle.NoteActivity();
  return true;
}

// A box here is answered inside the call that shows it, whose own loop runs only timers:
// the loop never asks for a pass while one is open.
platform::PassGate Gate() {
  const State& s = TheState();
  return platform::PassGate{false, s.windowExists, s.sink};
}

// One turn of the loop: every waiting event, else the idle pass if one is due and a 10 ms
// slice during which due timers fire.
void RunOneTurn() {
  State& s = TheState();
  if (!s.events.empty()) {
    while (!s.events.empty() && !s.quitCalled) {
      // Taken off the queue before it runs. Events its handler posts join the end and are still
      // delivered in this turn, unless Quit is called, which leaves the rest queued.
      auto event = std::move(s.events.front());
      s.events.pop_front();
      event();
      s.idle.NoteActivity();
    }
    // An event turn adds no time of its own and runs no pass; the pass its events re-armed has to
    // wait for a later turn.
    return;
  }
  const auto now = static_cast<std::uint32_t>(s.now);
  if (const std::optional<platform::NextIdlePass> answer = RunPassIfDue(s.idle, Gate(), now)) {
    s.passTimes.push_back(now);
    s.lastAnswer = *answer;
  }
  // Read after the pass, not from `now`: a box shown during the pass has moved the clock on by its
  // reading time, and the slice must start from there.
  std::uint64_t wake = s.now + kSliceMs;
  while (!s.quitCalled && FireNextTimerUntil(wake)) {
  }
  s.now = wake;
}

}  // namespace

namespace platform {

// The tests pass the program's arguments through unchanged and are one copy each.
void TakeBackendOptions(int&, char**&) {}
std::optional<InstalledFolders> FindInstalledFolders() { return TheState().installed; }
bool HandOverToRunningGame() { return false; }

WindowHandle CreateMainWindow(EventSink& sink, const WindowDescription& description) {
  State& s = TheState();
  s.sink = &sink;
  s.windowExists = true;
  s.windowVisible = false;
  s.title = ShiftJisToUtf8(description.title);
  s.menu.clear();
  for (std::size_t p = 0; p < description.popupCount; ++p) {
    for (std::size_t i = 0; i < description.menu[p].itemCount; ++i) {
      // Every item starts enabled, and items that share a command id share one entry.
      s.menu[description.menu[p].items[i].commandId] = true;
    }
  }
  // Delivered last, so that calls the sink makes from OnCreate, such as setting the client size,
  // already find the window in place.
  sink.OnCreate(kMainWindow);
  return kMainWindow;
}

// A day of virtual time, 86400000 ms, bounds a run that never quits; it then returns exit code 0.
int RunMessageLoop() { return headless::RunUntilQuit(24u * 60 * 60 * 1000); }

void Quit(int exitCode) {
  // Only raises a flag. The handler that called it runs to its end, and the loops look at the flag
  // before the next event or tick.
  TheState().quitCalled = true;
  TheState().exitCode = exitCode;
}

// A sink that goes away is forgotten (see platform.h): events posted for it go nowhere.
EventSink::~EventSink() {
  State& s = TheState();
  // The comparison matters when sinks overlap: an older one destroyed late must not unhook the one
  // registered after it.
  if (s.sink == this) s.sink = nullptr;
}

void DestroyWindow(WindowHandle window) {
  State& s = TheState();
  if (window == kMainWindow) {
    s.windowExists = false;
    s.windowVisible = false;
    s.fieldExists = false;
  } else if (window == kTextField) {
    s.fieldExists = false;
  }
}

bool SetClientSizeKeepingCentre(WindowHandle window, std::int32_t width, std::int32_t height) {
  State& s = TheState();
  if (window != kMainWindow || !s.windowExists) return false;
  // Used up only by a call that names the existing main window; a call refused above leaves it set
  // for the next.
  if (s.failNextResize) {
    s.failNextResize = false;
    return false;
  }
  std::int32_t centreX = (s.frame.left + s.frame.right) / 2;
  std::int32_t centreY = (s.frame.top + s.frame.bottom) / 2;
  s.client = TextSize{width, height};
  // The right and bottom edges are derived from the left and top, so an odd size loses no pixel to
  // the halving. Around centre 960, width 801 gives left 560 and right 1361, whose centre is 960
  // again.
  s.frame = Rect{centreX - width / 2, centreY - height / 2, centreX - width / 2 + width,
                 centreY - height / 2 + height};
  return true;
}

void CentreOnDesktopAndShow(WindowHandle window) {
  State& s = TheState();
  if (window != kMainWindow || !s.windowExists) return;
  // Uses the client size set so far, so the size must be set first: 640×480 lands at 640, 300 to
  // 1280, 780.
  std::int32_t left = (kDesktopWidth - s.client.cx) / 2;
  std::int32_t top = (kDesktopHeight - s.client.cy) / 2;
  s.frame = Rect{left, top, left + s.client.cx, top + s.client.cy};
  s.windowVisible = true;
}

void Invalidate(WindowHandle window, const Rect& rect) {
  if (window == kMainWindow) TheState().invalidations.push_back({rect, false});
}

void InvalidateAll(WindowHandle window) {
  State& s = TheState();
  if (window == kMainWindow)
    s.invalidations.push_back({Rect{0, 0, s.client.cx, s.client.cy}, true});
}

void SetMenuItemEnabled(WindowHandle window, std::uint32_t commandId, bool enabled) {
  State& s = TheState();
  // The count check comes first because indexing the map with an unknown id would add it as a new
  // item.
  if (window == kMainWindow && s.menu.count(commandId)) s.menu[commandId] = enabled;
}

MessageAnswer ShowMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                             MessageIcon icon, MessageButtons buttons) {
  State& s = TheState();
  bool expected = !s.answers.empty();
  MessageAnswer answer = buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
  std::uint32_t reading = headless::kDefaultReadingMilliseconds;
  if (expected) {
    answer = s.answers.front().answer;
    reading = s.answers.front().readingMilliseconds;
    s.answers.pop_front();
  }
  // An index rather than a reference, because a tick may open another box while this one is up,
  // and the growing vector may then move its elements.
  const std::size_t index = s.shownBoxes.size();
  s.shownBoxes.push_back({owner, ShiftJisToUtf8(text), ShiftJisToUtf8(caption), icon, buttons,
                          expected, static_cast<std::uint32_t>(s.now), 0});
  // The box's own loop: timers keep ticking while the player reads.
  const std::uint64_t closes = s.now + reading;
  // Example: a box opened at 1000 with 1000 ms to read, over a 300 ms timer started at 1000, gets
  // ticks at 1300, 1600 and 1900, so 3 are recorded and the box closes at 2000.
  std::size_t ticks = 0;
  while (FireNextTimerUntil(closes)) ++ticks;
  // A box opened by one of those ticks may have closed later than this one; the clock then keeps
  // the later time.
  s.now = std::max(s.now, closes);
  s.shownBoxes[index].ticksWhileOpen = ticks;
  return answer;
}

WindowHandle CreateTextField(WindowHandle parent, const Rect& rect, std::string_view text) {
  State& s = TheState();
  if (parent != kMainWindow || !s.windowExists) return nullptr;
  s.fieldExists = true;
  s.fieldRect = rect;
  s.fieldInitialText = ShiftJisToUtf8(text);
  s.fieldText = s.fieldInitialText;
  return kTextField;
}

std::string TextFieldText(WindowHandle field) {
  State& s = TheState();
  // Destroying the window or field leaves the stored text behind, so the flag decides whether
  // there is anything to read.
  return field == kTextField && s.fieldExists ? s.fieldText : std::string();
}

// The cast gives the wrap at 2^32 that platform.h describes. After Reset(4294967290), 10 ms later
// this reads 4, while the 64-bit clock inside goes on.
std::uint32_t MillisecondClock() { return static_cast<std::uint32_t>(TheState().now); }
std::int64_t CalendarSeconds() { return TheState().calendarSeconds; }
std::uint32_t TimerMinimumPeriod() { return TheState().minimumPeriod; }
std::int32_t PointerReach() { return TheState().pointerReach; }

std::uint32_t StartRepeatingTimer(std::uint32_t intervalMs, TickReceiver& receiver) {
  State& s = TheState();
  return s.timers.Start(intervalMs, receiver, Microseconds(s.now));
}

void StopRepeatingTimer(std::uint32_t timerId) { TheState().timers.Stop(timerId); }

}  // namespace platform

namespace headless {

void SetInstalledFolders(std::optional<platform::InstalledFolders> folders) {
  TheState().installed = std::move(folders);
}

void Reset(std::uint32_t startMillisecond) {
  // The sink is forgotten too, so nothing posted reaches the game until CreateMainWindow is called
  // again.
  TheState() = State{};
  TheState().now = startMillisecond;
}

void Advance(std::uint32_t milliseconds) {
  TheState().idle.NoteActivity();
  Wait(milliseconds);
}

void Wait(std::uint32_t milliseconds) {
  State& s = TheState();
  // Turns take whole slices, so the clock can end past this point: waiting 25 ms from 1000 stops
  // at 1030. A wait of 0 only delivers the queued events.
  std::uint64_t until = s.now + milliseconds;
  while (s.now < until && !s.quitCalled) RunOneTurn();
  // Events posted last are delivered even when no time is left.
  while (!s.events.empty() && !s.quitCalled) RunOneTurn();
}

int RunUntilQuit(std::uint32_t limitMilliseconds) {
  State& s = TheState();
  // Unlike Wait, it delivers no events left over at the limit, and exit code 0 may also mean that
  // the limit came first; QuitCalled tells the two apart.
  std::uint64_t until = s.now + limitMilliseconds;
  while (!s.quitCalled && s.now < until) RunOneTurn();
  return s.exitCode;
}

std::uint32_t Now() { return static_cast<std::uint32_t>(TheState().now); }

const std::vector<std::uint32_t>& IdlePassTimes() { return TheState().passTimes; }
void ClearIdlePassTimes() { TheState().passTimes.clear(); }
platform::NextIdlePass LastIdleAnswer() { return TheState().lastAnswer; }

std::optional<std::uint32_t> NextIdlePassDue() {
  State& s = TheState();
  const auto now = static_cast<std::uint32_t>(s.now);
  const std::optional<std::uint32_t> delay = s.idle.DelayFrom(now);
  if (!delay) return std::nullopt;
  // The schedule answers with a delay, and the 32-bit sum wraps just as the clock does.
  return now + *delay;
}

void SetTimerMinimumPeriod(std::uint32_t period) { TheState().minimumPeriod = period; }
void SetCalendarSeconds(std::int64_t seconds) { TheState().calendarSeconds = seconds; }
void FailNextClientSizeChange() { TheState().failNextResize = true; }

void PostMouseMove(std::int32_t x, std::int32_t y) {
  // The sink is looked up on delivery, not on posting, so an event may be queued before the window
  // is created, and one whose sink has since gone is dropped.
  Post([x, y] {
    if (auto* sink = TheState().sink) sink->OnMouseMove(x, y);
  });
}
void PostLeftButtonDown(std::int32_t x, std::int32_t y) {
  Post([x, y] {
    if (auto* sink = TheState().sink) sink->OnLeftButtonDown(x, y);
  });
}
void PostLeftButtonUp(std::int32_t x, std::int32_t y) {
  Post([x, y] {
    if (auto* sink = TheState().sink) sink->OnLeftButtonUp(x, y);
  });
}
void PostClick(std::int32_t x, std::int32_t y) {
  // Three separate events, so what the move changes is in place before the press arrives.
  PostMouseMove(x, y);
  PostLeftButtonDown(x, y);
  PostLeftButtonUp(x, y);
}
void PostTap(std::int32_t x, std::int32_t y, std::int32_t reach) {
  using Handler = void (platform::EventSink::*)(std::int32_t, std::int32_t);
  for (Handler handler : {&platform::EventSink::OnMouseMove, &platform::EventSink::OnLeftButtonDown,
                          &platform::EventSink::OnLeftButtonUp}) {
    Post([x, y, reach, handler] {
      State& s = TheState();
      if (!s.sink) return;
      // Set only around the handler call, so mouse events queued before or after the tap see a
      // reach of 0.
      s.pointerReach = reach;
      (s.sink->*handler)(x, y);
      s.pointerReach = 0;
    });
  }
}
void PostRightButtonUp(std::int32_t x, std::int32_t y) {
  Post([x, y] {
    if (auto* sink = TheState().sink) sink->OnRightButtonUp(x, y);
  });
}
void PostKey(std::uint32_t keyCode) {
  Post([keyCode] {
    if (auto* sink = TheState().sink) sink->OnKey(keyCode);
  });
}
void PostMenuCommand(std::uint32_t commandId) {
  Post([commandId] {
    State& s = TheState();
    // Checked on delivery, so a command is dropped if an earlier event in the queue has disabled
    // its item or destroyed the window.
    if (s.sink && s.windowExists && s.menu.count(commandId) && s.menu[commandId])
      s.sink->OnMenuCommand(commandId);
  });
}
void PostCloseRequest() {
  Post([] {
    // Only passes the request on; the window stays until the game itself calls DestroyWindow.
    if (auto* sink = TheState().sink) sink->OnCloseRequested();
  });
}

void AnswerNextMessageBox(platform::MessageAnswer answer, std::uint32_t readingMilliseconds) {
  TheState().answers.push_back({answer, readingMilliseconds});
}
const std::vector<ShownMessageBox>& ShownMessageBoxes() { return TheState().shownBoxes; }
// Above 0 at the end of a test means that a box the script counted on never opened.
std::size_t UnansweredScriptedBoxes() { return TheState().answers.size(); }

bool WindowExists() { return TheState().windowExists; }
bool WindowVisible() { return TheState().windowVisible; }
std::string WindowTitle() { return TheState().title; }
TextSize ClientSizeNow() { return TheState().client; }
Rect WindowFrame() { return TheState().frame; }
bool QuitCalled() { return TheState().quitCalled; }
int ExitCode() { return TheState().exitCode; }

bool MenuItemEnabled(std::uint32_t commandId) {
  const State& s = TheState();
  auto item = s.menu.find(commandId);
  return item != s.menu.end() && item->second;
}

// A live reference: it grows as the game invalidates more, so copy it to compare before and after.
const std::vector<Invalidation>& Invalidations() { return TheState().invalidations; }
void ClearInvalidations() { TheState().invalidations.clear(); }

bool TextFieldExists() { return TheState().fieldExists; }
Rect TextFieldRect() { return TheState().fieldRect; }
std::string TextFieldInitialText() { return TheState().fieldInitialText; }
// Call this once the field is open, because CreateTextField overwrites the text with its initial
// one.
void SetTextFieldText(const std::string& utf8) { TheState().fieldText = utf8; }

std::vector<TimerRecord> RunningTimers() {
  // A copy, so timers started or stopped later do not change it.
  std::vector<TimerRecord> records;
  for (const auto& timer : TheState().timers.RunningTimers()) {
    records.push_back({timer.id, timer.intervalMs});
  }
  return records;
}

}  // namespace headless

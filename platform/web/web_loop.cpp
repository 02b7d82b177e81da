// The loop, the idle pass, timers and clocks on the page's one thread. The loop suspends
// the core while it waits (the page then runs: it paints, takes input, fires its own
// timeout) and resumes it when the page queues an event or the next tick or pass is due.
// At rest, with no timer running and no pass wanted, it waits without any timeout: the
// page schedules nothing.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <optional>

#include "platform/common/idle_gate.h"
#include "platform/common/timer_table.h"
#include "platform/web/web_page.h"
#include "platform/web/web_state.h"
#include "platform/web/web_storage.h"

namespace platform {
namespace {

// The page's monotonic clock (performance.now()) in whole microseconds, the timers' clock.
std::int64_t NowMicroseconds() { return std::int64_t(emscripten_get_now() * 1000.0); }

TimerTable& Timers() {
  static TimerTable timers;
  return timers;
}

IdleSchedule& Schedule() {
  static IdleSchedule schedule;
  return schedule;
}

// Delivers one queued event to the game; a message box's answer is taken by its box.
void Deliver(web::PageEvent event, const int values[2]) {
  EventSink* sink = web::State().sink;
  Schedule().NoteActivity();
  if (!sink) return;
  switch (event) {
    case web::PageEvent::MouseMove:
      sink->OnMouseMove(values[0], values[1]);
      break;
    case web::PageEvent::LeftDown:
      sink->OnLeftButtonDown(values[0], values[1]);
      break;
    case web::PageEvent::LeftUp:
      sink->OnLeftButtonUp(values[0], values[1]);
      break;
    case web::PageEvent::RightUp:
      sink->OnRightButtonUp(values[0], values[1]);
      break;
    case web::PageEvent::Key:
      sink->OnKey(std::uint32_t(values[0]));
      break;
    case web::PageEvent::MenuCommand:
      sink->OnMenuCommand(std::uint32_t(values[0]));
      break;
    case web::PageEvent::PointerReach:
      web::State().pointerReach = values[0];
      break;
    case web::PageEvent::None:
    case web::PageEvent::BoxAnswer:
      break;
  }
}

// What the pass's gate sees.
PassGate Gate() {
  const web::BackendState& s = web::State();
  return PassGate{s.modalDepth > 0, s.windowExists, s.sink};
}

// How long the loop may wait: until the next tick or the next pass, whichever is first.
int WaitLimit() {
  int limit = web::MillisecondsToNextTimer();
  if (std::optional<std::uint32_t> pass = PassDelay(Schedule(), Gate(), MillisecondClock()))
    limit = limit < 0 ? int(*pass) : std::min(limit, int(*pass));
  return limit;
}

}  // namespace

namespace web {

bool FireDueTimers() {
  if (Timers().RunDue(NowMicroseconds()) == 0) return false;
  Schedule().NoteActivity();
  return true;
}

int MillisecondsToNextTimer() {
  const std::optional<std::int64_t> next = Timers().NextDue();
  if (!next) return -1;
  const std::int64_t wait = std::max<std::int64_t>(0, *next - NowMicroseconds());
  return int(std::min<std::int64_t>((wait + 999) / 1000, INT_MAX));
}

}  // namespace web

int RunMessageLoop() {
  web::BackendState& s = web::State();
  // A Quit before the loop starts ends it at once; either way the quit is used up here.
  while (!s.quitting) {
    int values[2] = {0, 0};
    // Events first, each with the timers that fell due meanwhile; then the pass, only when
    // nothing waits.
    for (web::PageEvent event;
         !s.quitting &&
         (event = web::PageEvent(tobimeku_page_next_event(values))) != web::PageEvent::None;) {
      Deliver(event, values);
      web::FireDueTimers();
    }
    if (s.quitting) break;
    web::FireDueTimers();
    RunPassIfDue(Schedule(), Gate(), MillisecondClock());
    if (s.quitting) break;
    web::PaintDirty();
    web::SaveStorageWhenChanged();
    tobimeku_page_wait(WaitLimit());
  }
  web::PaintDirty();
  s.quitting = false;
  return s.exitCode;
}

void Quit(int exitCode) {
  web::BackendState& s = web::State();
  s.quitting = true;
  s.exitCode = exitCode;
}

std::uint32_t MillisecondClock() {
  return static_cast<std::uint32_t>(std::fmod(emscripten_get_now(), 4294967296.0));
}

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The page's timeouts take whole milliseconds.
std::uint32_t TimerMinimumPeriod() { return 1; }

std::int32_t PointerReach() { return web::State().pointerReach; }

std::uint32_t StartRepeatingTimer(std::uint32_t intervalMs, TickReceiver& receiver) {
  return Timers().Start(intervalMs, receiver, NowMicroseconds());
}

void StopRepeatingTimer(std::uint32_t timerId) { Timers().Stop(timerId); }

}  // namespace platform

// The loop, the idle pass, timers and clocks on the page's one thread. The loop suspends
// the core while it waits (the page then runs: it paints, takes input, fires its own
// timeout) and resumes it when the page queues an event or the next tick or pass is due.
// At rest, with no timer running and no pass wanted, it waits without any timeout: the
// page schedules nothing.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "platform/common/idle_schedule.h"
#include "platform/web/web_page.h"
#include "platform/web/web_state.h"
#include "platform/web/web_storage.h"

namespace platform {
namespace {

struct RepeatingTimer {
  double start;  // emscripten_get_now() milliseconds
  std::uint32_t interval;
  std::uint64_t ticksDone = 0;
  TickReceiver* receiver;
  double NextDue() const { return start + double(ticksDone + 1) * interval; }
};

std::map<std::uint32_t, RepeatingTimer>& Timers() {
  static std::map<std::uint32_t, RepeatingTimer> timers;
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
    case web::PageEvent::None:
    case web::PageEvent::BoxAnswer:
      break;
  }
}

bool PassAllowed() {
  const web::BackendState& s = web::State();
  return s.modalDepth == 0 && s.windowExists && s.sink;
}

// How long the loop may wait: until the next tick or the next pass, whichever is first.
int WaitLimit() {
  int limit = web::MillisecondsToNextTimer();
  if (PassAllowed()) {
    if (std::optional<std::uint32_t> pass = Schedule().DelayFrom(MillisecondClock()))
      limit = limit < 0 ? int(*pass) : std::min(limit, int(*pass));
  }
  return limit;
}

}  // namespace

namespace web {

bool FireDueTimers() {
  bool fired = false;
  const double now = emscripten_get_now();
  // A tick may stop or start timers: look each one up again.
  std::vector<std::uint32_t> due;
  for (const auto& [id, timer] : Timers())
    if (timer.NextDue() <= now) due.push_back(id);
  for (std::uint32_t id : due) {
    auto timer = Timers().find(id);
    if (timer == Timers().end()) continue;
    // Ticks missed while the page was busy are not replayed in a burst: the next tick is
    // the first one still ahead.
    RepeatingTimer& t = timer->second;
    ++t.ticksDone;
    const auto ticksDue = std::uint64_t(std::max(0.0, std::floor((now - t.start) / t.interval)));
    t.ticksDone = std::max(t.ticksDone, ticksDue);
    t.receiver->OnPlatformTick(id);  // may stop this timer
    Schedule().NoteActivity();
    fired = true;
  }
  return fired;
}

int MillisecondsToNextTimer() {
  if (Timers().empty()) return -1;
  double next = Timers().begin()->second.NextDue();
  for (const auto& entry : Timers()) next = std::min(next, entry.second.NextDue());
  return int(std::max(0.0, std::ceil(next - emscripten_get_now())));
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
    if (PassAllowed() && Schedule().DelayFrom(MillisecondClock()) == 0u) {
      Schedule().PassStarting(MillisecondClock());
      Schedule().PassEnded(s.sink->OnIdle());
    }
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

std::uint32_t StartRepeatingTimer(std::uint32_t intervalMs, TickReceiver& receiver) {
  if (intervalMs == 0) return 0;
  static std::uint32_t nextId = 1;
  const std::uint32_t id = nextId++;
  Timers().emplace(id, RepeatingTimer{emscripten_get_now(), intervalMs, 0, &receiver});
  return id;
}

void StopRepeatingTimer(std::uint32_t timerId) { Timers().erase(timerId); }

}  // namespace platform

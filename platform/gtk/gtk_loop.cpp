// The main loop, the idle pass, timers and clocks on GLib.
#include <ctime>
#include <map>

#include "platform/common/idle_schedule.h"
#include "platform/gtk/gtk_state.h"

namespace platform {
namespace {

// A repeating timer whose tick k is due at start + k × interval, however late the ticks
// before it ran: GLib's own timeouts count each interval from the last dispatch and drift.
struct RepeatingTimer {
  GSource source;
  std::uint32_t id;
  gint64 startMicroseconds;
  gint64 intervalMicroseconds;
  std::uint64_t ticksDone;
  TickReceiver* receiver;
};

std::map<std::uint32_t, GSource*>& Timers() {
  static std::map<std::uint32_t, GSource*> timers;
  return timers;
}

gboolean DispatchTick(GSource* source, GSourceFunc, gpointer) {
  auto* timer = reinterpret_cast<RepeatingTimer*>(source);
  const gint64 now = g_source_get_time(source);
  // Ticks missed while the loop was busy are not replayed in a burst: the next tick is the
  // first one still ahead.
  ++timer->ticksDone;
  std::uint64_t ticksDue =
      std::uint64_t((now - timer->startMicroseconds) / timer->intervalMicroseconds);
  if (ticksDue > timer->ticksDone) timer->ticksDone = ticksDue;
  g_source_set_ready_time(source, timer->startMicroseconds +
                                      gint64(timer->ticksDone + 1) * timer->intervalMicroseconds);
  const std::uint32_t id = timer->id;
  g_source_ref(source);
  timer->receiver->OnPlatformTick(id);  // may stop this timer
  g_source_unref(source);
  gtk::NoteActivity();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs kTimerFuncs = {nullptr, nullptr, DispatchTick, nullptr, nullptr, nullptr};

// The idle pass is a source whose ready time is when the schedule says the next pass is
// due, and never while none is: at rest the loop sleeps in poll until an event or a tick.
// Its low priority puts it after input, timers and repainting.
IdleSchedule& Schedule() {
  static IdleSchedule schedule;
  return schedule;
}
GSource* passSource = nullptr;

// Scenes never run while a message box is open (its end reschedules) or without a window.
bool PassAllowed() {
  const gtk::BackendState& s = gtk::State();
  return s.modalDepth == 0 && s.window && s.sink;
}

// GLib dispatches only the most urgent of the ready sources, so this low-priority one runs
// only when no input, tick or repaint waits: the pass comes after the events, never among
// them.
gboolean DispatchPass(GSource*, GSourceFunc, gpointer) {
  if (PassAllowed() && Schedule().DelayFrom(MillisecondClock()) == 0u) {
    Schedule().PassStarting(MillisecondClock());
    Schedule().PassEnded(gtk::State().sink->OnIdle());
  }
  gtk::ReschedulePass();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs kPassFuncs = {nullptr, nullptr, DispatchPass, nullptr, nullptr, nullptr};

}  // namespace

namespace gtk {

void NoteActivity() {
  Schedule().NoteActivity();
  ReschedulePass();
}

void ReschedulePass() {
  if (passSource == nullptr) return;
  std::optional<std::uint32_t> delay;
  if (PassAllowed()) delay = Schedule().DelayFrom(MillisecondClock());
  g_source_set_ready_time(passSource, delay ? g_get_monotonic_time() + gint64(*delay) * 1000 : -1);
}

EventSink* SinkForEvent() {
  NoteActivity();
  return State().sink;
}

}  // namespace gtk

int RunMessageLoop() {
  gtk::EnsureGtk();
  gtk::BackendState& s = gtk::State();
  // A Quit before the loop starts ends it at once; either way the quit is used up here.
  if (s.quitting) {
    s.quitting = false;
    return s.exitCode;
  }
  passSource = g_source_new(&kPassFuncs, sizeof(GSource));
  g_source_set_priority(passSource, G_PRIORITY_LOW);
  g_source_attach(passSource, nullptr);
  gtk::ReschedulePass();
  s.loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(s.loop);
  g_main_loop_unref(s.loop);
  s.loop = nullptr;
  g_source_destroy(passSource);
  g_source_unref(passSource);
  passSource = nullptr;
  s.quitting = false;
  return s.exitCode;
}

void Quit(int exitCode) {
  gtk::BackendState& s = gtk::State();
  s.quitting = true;
  s.exitCode = exitCode;
  if (s.loop) g_main_loop_quit(s.loop);
}

std::uint32_t MillisecondClock() {
  return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000);
}

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// GLib wakes its loop with microsecond precision, so a 1 ms period is honoured.
std::uint32_t TimerMinimumPeriod() { return 1; }

std::uint32_t StartRepeatingTimer(std::uint32_t intervalMs, TickReceiver& receiver) {
  if (intervalMs == 0) return 0;
  static std::uint32_t nextId = 1;
  GSource* source = g_source_new(&kTimerFuncs, sizeof(RepeatingTimer));
  auto* timer = reinterpret_cast<RepeatingTimer*>(source);
  timer->id = nextId++;
  timer->startMicroseconds = g_get_monotonic_time();
  timer->intervalMicroseconds = gint64(intervalMs) * 1000;
  timer->ticksDone = 0;
  timer->receiver = &receiver;
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_ready_time(source, timer->startMicroseconds + timer->intervalMicroseconds);
  g_source_attach(source, nullptr);
  Timers()[timer->id] = source;
  return timer->id;
}

void StopRepeatingTimer(std::uint32_t timerId) {
  auto found = Timers().find(timerId);
  if (found == Timers().end()) return;
  g_source_destroy(found->second);
  g_source_unref(found->second);
  Timers().erase(found);
}

}  // namespace platform

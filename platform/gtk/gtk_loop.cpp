// The main loop, the idle pass, timers and clocks on GLib.
#include <ctime>
#include <optional>

#include "platform/common/idle_gate.h"
#include "platform/common/timer_table.h"
#include "platform/gtk/gtk_state.h"

namespace platform {
namespace {

// Every repeating timer ticks from one source whose ready time is the earliest tick due:
// GLib's own timeouts count each interval from the last dispatch and drift. It may
// recurse, so that a message box opened from a tick still lets the timers tick.
TimerTable& Timers() {
  static TimerTable timers;
  return timers;
}
GSource* tickSource = nullptr;

void RearmTicks() {
  const std::optional<std::int64_t> next = Timers().NextDue();
  g_source_set_ready_time(tickSource, next ? *next : -1);
}

gboolean DispatchTicks(GSource* source, GSourceFunc, gpointer) {
  if (Timers().RunDue(g_source_get_time(source)) > 0) gtk::NoteActivity();
  RearmTicks();
  return G_SOURCE_CONTINUE;
}

GSourceFuncs kTickFuncs = {nullptr, nullptr, DispatchTicks, nullptr, nullptr, nullptr};

// The idle pass is a source whose ready time is when the schedule says the next pass is
// due, and never while none is: at rest the loop sleeps in poll until an event or a tick.
// Its low priority puts it after input, timers and repainting.
IdleSchedule& Schedule() {
  static IdleSchedule schedule;
  return schedule;
}
GSource* passSource = nullptr;

// What the pass's gate sees; a message box's end reschedules the pass.
PassGate Gate() {
  const gtk::BackendState& s = gtk::State();
  return PassGate{s.modalDepth > 0, s.window != nullptr, s.sink};
}

// GLib dispatches only the most urgent of the ready sources, so this low-priority one runs
// only when no input, tick or repaint waits: the pass comes after the events, never among
// them.
gboolean DispatchPass(GSource*, GSourceFunc, gpointer) {
  RunPassIfDue(Schedule(), Gate(), MillisecondClock());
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
  const std::optional<std::uint32_t> delay = PassDelay(Schedule(), Gate(), MillisecondClock());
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
  if (tickSource == nullptr) {
    tickSource = g_source_new(&kTickFuncs, sizeof(GSource));
    g_source_set_priority(tickSource, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(tickSource, TRUE);
    g_source_attach(tickSource, nullptr);
  }
  const std::uint32_t id = Timers().Start(intervalMs, receiver, g_get_monotonic_time());
  RearmTicks();
  return id;
}

void StopRepeatingTimer(std::uint32_t timerId) {
  if (tickSource != nullptr && Timers().Stop(timerId)) RearmTicks();
}

}  // namespace platform

// The main loop, the idle pass, timers and clocks on GLib.
#include <ctime>
#include <map>

#include "platform/gtk/gtk_state.h"

namespace platform {
namespace {

constexpr guint kIdlePeriodMs = 10;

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
  std::uint64_t ticksDue = std::uint64_t((now - timer->startMicroseconds) / timer->intervalMicroseconds);
  if (ticksDue > timer->ticksDone) timer->ticksDone = ticksDue;
  g_source_set_ready_time(source, timer->startMicroseconds +
                                      gint64(timer->ticksDone + 1) * timer->intervalMicroseconds);
  const std::uint32_t id = timer->id;
  g_source_ref(source);
  timer->receiver->OnPlatformTick(id);  // may stop this timer
  g_source_unref(source);
  return G_SOURCE_CONTINUE;
}

GSourceFuncs kTimerFuncs = {nullptr, nullptr, DispatchTick, nullptr, nullptr, nullptr};

gboolean IdlePass(gpointer) {
  gtk::BackendState& s = gtk::State();
  // Scenes run only when no event waits and never while a message box is open.
  if (s.modalDepth == 0 && s.window && s.sink && !gtk_events_pending()) s.sink->OnIdle();
  return G_SOURCE_CONTINUE;
}

}  // namespace

int RunMessageLoop() {
  gtk::EnsureGtk();
  gtk::BackendState& s = gtk::State();
  // A Quit before the loop starts ends it at once; either way the quit is used up here.
  if (s.quitting) {
    s.quitting = false;
    return s.exitCode;
  }
  guint idle = g_timeout_add_full(G_PRIORITY_LOW, kIdlePeriodMs, IdlePass, nullptr, nullptr);
  s.loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(s.loop);
  g_main_loop_unref(s.loop);
  s.loop = nullptr;
  g_source_remove(idle);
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

// The message loop, the idle pass, drift-free timers and the clocks.
//
// Idle passes run only when the schedule (platform/common/idle_schedule.h) says one is due:
// the loop sleeps until then, or until the next message without any deadline when the
// game is at rest.
//
// Timer ticks must reach the game on the main thread, also while a message box runs its
// own modal loop, and at periods (27 ms, 10 ms) finer than the ordinary window timer's
// 15.6 ms steps. A waiter thread sleeps on a high-resolution waitable timer until the next
// tick is due and then posts one message to a message-only window of the main thread; any
// message loop (ours or a message box's) dispatches it, and the main thread runs every
// tick that is due. The schedule itself (platform/common/timer_table.h) lives on the main
// thread only.
#include <windows.h>
// After windows.h, which it builds on.
#include <mmsystem.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/common/idle_gate.h"
#include "platform/common/timer_table.h"
#include "platform/win32/win32_loop.h"
#include "platform/win32/win32_state.h"

namespace platform::win32 {
namespace {

// Windows 10 1803's high-resolution timer; older headers do not name it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

constexpr UINT kTicksDueMessage = WM_APP + 1;
constexpr std::int64_t kNoDeadline = INT64_MAX;
// How long the waiter pauses before it tries again what the system refused: a post of the
// ticks' message, a wait.
constexpr DWORD kPauseAfterFailureMs = 10;

std::int64_t NowMicroseconds() {
  static const LONGLONG frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return std::int64_t(counter.QuadPart / frequency * 1'000'000 +
                      counter.QuadPart % frequency * 1'000'000 / frequency);
}

// A waitable timer that honours a 1 ms deadline: the high-resolution kind where the
// system has it, otherwise the ordinary kind with the system timer at 1 ms. Null when the
// system gives neither; the system timer is then at 1 ms for waits that end by their own
// timeout.
HANDLE CreatePreciseTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  if (timer) return timer;
  timeBeginPeriod(1);
  return CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

// Arms `timer` for an absolute time on the microsecond clock; false when there is no
// timer or it cannot be armed.
bool ArmAt(HANDLE timer, std::int64_t deadline) {
  if (!timer) return false;
  const std::int64_t wait = std::max<std::int64_t>(0, deadline - NowMicroseconds());
  LARGE_INTEGER due;
  due.QuadPart = -wait * 10;  // negative: relative, in 100 ns units
  return SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) != 0;
}

// A wait's own timeout that ends no earlier than the deadline, for when no timer can.
DWORD TimeoutUntil(std::int64_t deadline) {
  const std::int64_t wait = std::max<std::int64_t>(0, deadline - NowMicroseconds());
  return DWORD(std::min<std::int64_t>((wait + 999) / 1000, INFINITE - 1));
}

// The waiter thread and what it shares with the main thread.
class TickWaiter {
 public:
  // Tells the waiter the earliest tick now due (kNoDeadline: none). Every call is a new
  // request, even for the same deadline: a message for it is posted once more. False when
  // the waiter cannot be started, and no tick will come.
  bool Schedule(std::int64_t deadline) {
    if (!Start()) return false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      request = Request{deadline, request.generation + 1};
    }
    SetEvent(rescheduled);
    return true;
  }
  // The main thread took the posted message; the next one may be posted.
  void Delivered() { posted.store(false); }

 private:
  struct Request {
    std::int64_t deadline = kNoDeadline;
    std::uint64_t generation = 0;
  };

  // The message window, the event and the thread, all or none: what was made is let go
  // when the rest cannot be, and the next timer tries again.
  bool Start() {
    if (thread) return true;
    messageWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    rescheduled = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (messageWindow && rescheduled) {
      SetWindowLongPtrW(messageWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageProc));
      thread = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
    }
    if (thread) return true;
    if (messageWindow) DestroyWindow(messageWindow);
    if (rescheduled) CloseHandle(rescheduled);
    messageWindow = nullptr;
    rescheduled = nullptr;
    return false;
  }

  // Posts the message for due ticks unless one is on its way already (the main thread runs
  // every tick due when it takes it); false when the post failed (the main thread's queue
  // full, say) and must be tried again.
  bool PostTicksDue() {
    if (posted.exchange(true)) return true;
    if (PostMessageW(messageWindow, kTicksDueMessage, 0, 0)) return true;
    posted.store(false);
    return false;
  }

  static DWORD WINAPI Run(void* self) {
    auto* waiter = static_cast<TickWaiter*>(self);
    // Without a timer (the system gave none, or will not wait on it), a wait ends by its
    // own timeout instead: coarser, but this thread never spins.
    HANDLE timer = CreatePreciseTimer();
    HANDLE handles[] = {waiter->rescheduled, timer};
    std::uint64_t firedGeneration = 0;
    std::int64_t notBefore = 0;  // after a failed post, when it is tried again
    for (;;) {
      Request current;
      {
        std::lock_guard<std::mutex> lock(waiter->mutex);
        current = waiter->request;
      }
      // A request already answered waits for the next one.
      const bool due = current.deadline != kNoDeadline && current.generation != firedGeneration;
      const std::int64_t deadline = std::max(current.deadline, notBefore);
      DWORD count = 1;
      DWORD timeout = INFINITE;
      if (due && ArmAt(timer, deadline)) {
        count = 2;
      } else if (due) {
        timeout = TimeoutUntil(deadline);
      }
      const DWORD woke = WaitForMultipleObjects(count, handles, FALSE, timeout);
      if (woke == WAIT_FAILED) {
        if (count == 2) {
          CloseHandle(timer);
          timer = handles[1] = nullptr;
        } else {
          Sleep(kPauseAfterFailureMs);
        }
        continue;
      }
      if (woke != WAIT_OBJECT_0 + 1 && woke != WAIT_TIMEOUT) continue;  // a new request
      if (waiter->PostTicksDue()) {
        firedGeneration = current.generation;
      } else {
        notBefore = NowMicroseconds() + kPauseAfterFailureMs * 1000;
      }
    }
  }

  static LRESULT CALLBACK MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleLoopMessage(message)) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  HWND messageWindow = nullptr;
  HANDLE rescheduled = nullptr;
  HANDLE thread = nullptr;
  std::mutex mutex;
  Request request;
  std::atomic<bool> posted{false};
};

TickWaiter& Waiter() {
  static TickWaiter waiter;
  return waiter;
}

TimerTable& Timers() {
  static TimerTable timers;
  return timers;
}

bool ScheduleNextTick() { return Waiter().Schedule(Timers().NextDue().value_or(kNoDeadline)); }

// Runs every tick that is due.
void RunDueTicks() {
  Waiter().Delivered();
  if (Timers().RunDue(NowMicroseconds()) > 0) NoteActivity();
  ScheduleNextTick();
}

// Sleeps until a message arrives or the deadline passes, to the millisecond: the wait's
// own timeout follows the system's coarser timer steps, so a waitable timer ends it. Without
// one, the timeout does, to the step.
void WaitForMessageUntil(std::int64_t deadline) {
  static HANDLE timer = CreatePreciseTimer();
  if (ArmAt(timer, deadline) && MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT,
                                                            MWMO_INPUTAVAILABLE) != WAIT_FAILED) {
    return;
  }
  MsgWaitForMultipleObjectsEx(0, nullptr, TimeoutUntil(deadline), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// At rest: nothing wakes the loop but the next message (input, a repaint, a tick).
void WaitForMessage() {
  MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

IdleSchedule& Schedule() {
  static IdleSchedule schedule;
  return schedule;
}

// What the pass's gate sees. While a message box is open its own loop runs instead of
// ours, and ours looks again once it has closed.
PassGate Gate() {
  const BackendState& s = State();
  return PassGate{s.modalDepth > 0, s.window != nullptr, s.sink};
}

}  // namespace

void NoteActivity() { Schedule().NoteActivity(); }

EventSink* SinkForEvent() {
  NoteActivity();
  return State().sink;
}

bool HandleLoopMessage(UINT message) {
  if (message != kTicksDueMessage) return false;
  RunDueTicks();
  return true;
}

}  // namespace platform::win32

namespace platform {

using namespace win32;

int RunMessageLoop() {
  BackendState& s = State();
  // A Quit before the loop starts ends it at once; either way the quit is used up here.
  if (s.quitting) {
    s.quitting = false;
    return s.exitCode;
  }
  s.loopRunning = true;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        s.loopRunning = false;
        s.quitting = false;
        return s.exitCode;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // No message waits: the scenes' turn when the schedule says one is due.
    if (RunPassIfDue(Schedule(), Gate(), MillisecondClock())) continue;
    if (const std::optional<std::uint32_t> delay =
            PassDelay(Schedule(), Gate(), MillisecondClock())) {
      WaitForMessageUntil(NowMicroseconds() + std::int64_t(*delay) * 1000);
    } else {
      WaitForMessage();
    }
  }
}

void Quit(int exitCode) {
  BackendState& s = State();
  s.quitting = true;
  s.exitCode = exitCode;
  // The quit message is for the running loop. Before the loop it would wait in the queue
  // and end the next message box's own loop at once, a box nobody could read (start-up's
  // error, the ranking's save failure at the end); the loop finds `quitting` instead.
  if (s.loopRunning) PostQuitMessage(exitCode);
}

std::uint32_t MillisecondClock() { return static_cast<std::uint32_t>(NowMicroseconds() / 1000); }

std::int64_t CalendarSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The waitable timer is armed in 100 ns units; a 1 ms period is honoured.
std::uint32_t TimerMinimumPeriod() { return 1; }

std::uint32_t StartRepeatingTimer(std::uint32_t intervalMs, TickReceiver& receiver) {
  if (intervalMs == 0) return 0;
  const std::uint32_t id = Timers().Start(intervalMs, receiver, NowMicroseconds());
  if (ScheduleNextTick()) return id;
  Timers().Stop(id);
  return 0;
}

void StopRepeatingTimer(std::uint32_t timerId) {
  if (Timers().Stop(timerId)) ScheduleNextTick();
}

}  // namespace platform

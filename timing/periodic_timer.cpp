#include "timing/periodic_timer.h"

namespace {

// Periods below this with high resolution asked are served at 90 % of the period.
constexpr std::uint32_t kHighResolutionLimit = 50;

}  // namespace

PeriodicTimer::PeriodicTimer() {
  // A machine that reports a coarse minimum is still asked for 1 ms.
  std::uint32_t reported = platform::TimerMinimumPeriod();
  minPeriod = reported >= 10 ? 1 : reported;
}

PeriodicTimer::~PeriodicTimer() { StopTimer(); }

int PeriodicTimer::StartTimer(platform::WindowHandle /*window*/, std::uint32_t period,
                              bool highResolution) {
  StopTimer();
  if (highResolution && period < kHighResolutionLimit) {
    if (minPeriod > period) return 1;
    std::uint32_t delay = period * 90 / 100;
    if (delay == 0) delay = 1;
    mmTimerId = platform::StartRepeatingTimer(delay, *this);
    return mmTimerId != 0 ? 0 : 2;
  }
  windowTimerId = platform::StartRepeatingTimer(period, *this);
  return windowTimerId != 0 ? 0 : 1;
}

int PeriodicTimer::StopTimer() {
  if (windowTimerId != 0) {
    platform::StopRepeatingTimer(windowTimerId);
    windowTimerId = 0;
  }
  if (mmTimerId != 0) {
    platform::StopRepeatingTimer(mmTimerId);
    mmTimerId = 0;
  }
  return 0;
}

void PeriodicTimer::OnPlatformTick(std::uint32_t timerId) {
  // A tick of a stopped or replaced timer never reaches OnTick.
  if (timerId != 0 && (timerId == windowTimerId || timerId == mmTimerId)) OnTick();
}

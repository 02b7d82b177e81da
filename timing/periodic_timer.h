// PeriodicTimer: the base of every object that animates or counts on its own (the logo
// animation, the message banner, the screen transition, the game clock). It asks the
// platform for a repeating tick and calls the derived object's OnTick on every tick.
//
// High-resolution requests under 50 ms tick at 90 % of the period (an animation's frames
// then never lag behind their nominal rate); everything else ticks at the period asked.
// Every tick arrives on the window's thread, so a tick never draws while the scenes draw.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class PeriodicTimer : private platform::TickReceiver {
 public:
  PeriodicTimer();
  virtual ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // 0 = started; 1 = a high-resolution period below minPeriod, or the window timer failed;
  // 2 = the high-resolution timer failed. A running timer is replaced, never doubled.
  int StartTimer(platform::WindowHandle window, std::uint32_t period, bool highResolution);
  // Cancels the running timer, if any. May be called from inside OnTick. Returns 0.
  int StopTimer();
  virtual void OnTick() {}

  std::uint32_t MinPeriod() const { return minPeriod; }
  std::uint32_t WindowTimerId() const { return windowTimerId; }
  std::uint32_t HighResolutionTimerId() const { return mmTimerId; }

 private:
  void OnPlatformTick(std::uint32_t timerId) override;

  std::uint32_t minPeriod = 1;
  std::uint32_t windowTimerId = 0;
  std::uint32_t mmTimerId = 0;
};

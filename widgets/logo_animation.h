// LogoAnimation: a sprite animation driven by its own timer. Each tick restores the frame
// rectangle from a background picture, copies the next frame of a strip over it and
// invalidates the rectangle; a run without loop stops by itself after the last frame,
// leaving that frame on the target.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "timing/periodic_timer.h"

class Surface;

class LogoAnimation : public PeriodicTimer {
 public:
  LogoAnimation() = default;
  ~LogoAnimation() override;

  // Remembers where the frames come from and go to; draws nothing, leaves the timer alone.
  bool Setup(Surface* target, const Surface* frames, const Surface* background, std::int32_t x,
             std::int32_t y, std::int32_t stripX, std::int32_t stripY, std::int32_t frameWidth,
             std::int32_t frameHeight, std::int32_t lastFrame, bool vertical);
  // Restarts at frame 0: draws it at once, then ticks every 1000 / framesPerSecond ms.
  // Frame 0 is drawn before the timer starts, so it cannot overlap the first tick.
  bool Start(platform::WindowHandle window, std::int32_t framesPerSecond, bool loop,
             bool highResolution);
  // Stops ticking; the frame index and the picture stay.
  bool Stop();
  // Stops ticking and goes back to frame 0.
  void Reset();

  void OnTick() override;

  platform::WindowHandle window = nullptr;
  Surface* target = nullptr;            // not owned
  const Surface* background = nullptr;  // not owned
  const Surface* frames = nullptr;      // not owned
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t stripX = 0;
  std::int32_t stripY = 0;
  std::int32_t frameWidth = 0;
  std::int32_t frameHeight = 0;
  std::int32_t lastFrame = 0;  // frames 0 to lastFrame are shown
  bool vertical = false;       // frames stacked downward in the strip, else side by side
  std::int32_t period = 0;     // milliseconds per frame
  bool loop = false;
  bool highResolution = false;
  std::int32_t frameIndex = 0;  // the next frame to draw

 private:
  void DrawNextFrame();
};

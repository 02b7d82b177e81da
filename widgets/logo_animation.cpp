/*
 * Plays a strip of frames by drawing one per timer tick. Setup supplies the pictures and geometry
 * that Start needs; Start draws frame 0 itself, and OnTick draws the rest. All drawing goes
 * through DrawNextFrame, which also wraps or ends the run.
 */
#include "widgets/logo_animation.h"

#include "gfx/surface.h"

// Ends the ticks while this object's members still exist; the base destructor runs only after they
// are gone.
LogoAnimation::~LogoAnimation() { StopTimer(); }

bool LogoAnimation::Setup(Surface* target, const Surface* frames, const Surface* background,
                          std::int32_t x, std::int32_t y, std::int32_t stripX, std::int32_t stripY,
                          std::int32_t frameWidth, std::int32_t frameHeight, std::int32_t lastFrame,
                          bool vertical) {
  this->target = target;
  this->frames = frames;
  this->background = background;
  this->x = x;
  this->y = y;
  this->stripX = stripX;
  this->stripY = stripY;
  this->frameWidth = frameWidth;
  this->frameHeight = frameHeight;
  this->lastFrame = lastFrame;
  this->vertical = vertical;
  return true;
}

bool LogoAnimation::Start(platform::WindowHandle window, std::int32_t framesPerSecond, bool loop,
                          bool highResolution) {
  Reset();
  this->window = window;
  this->loop = loop;
  this->highResolution = highResolution;
  // A rate of 0 or less would divide by zero; such an animation shows its first frame only.
  period = framesPerSecond > 0 ? 1000 / framesPerSecond : 0;
  DrawNextFrame();
  // A rate of 30 gives 33 ms; above 1000 the division gives 0 and no timer starts.
  if (period > 0) StartTimer(window, static_cast<std::uint32_t>(period), highResolution);
  return true;
}

bool LogoAnimation::Stop() {
  StopTimer();
  return true;
}

void LogoAnimation::Reset() {
  StopTimer();
  frameIndex = 0;
}

void LogoAnimation::OnTick() { DrawNextFrame(); }

void LogoAnimation::DrawNextFrame() {
  if (frameIndex > lastFrame) {
    if (loop) frameIndex = 0;
    // Still true without loop, and also with loop if lastFrame is negative.
    if (frameIndex > lastFrame) {
      // The run is over: the last frame stays on the target.
      Reset();
      platform::Invalidate(window, Rect{x, y, x + frameWidth, y + frameHeight});
      return;
    }
  }
  if (target != nullptr) {
    if (background != nullptr) target->Blit(*background, x, y, frameWidth, frameHeight, x, y);
    if (frames != nullptr) {
      const std::int32_t k = frameIndex;
      // With stripX 10 and frameWidth 100, frame 2 of a horizontal strip starts at 210.
      const std::int32_t sx = vertical ? stripX : stripX + k * frameWidth;
      const std::int32_t sy = vertical ? stripY + k * frameHeight : stripY;
      target->Blit(*frames, x, y, frameWidth, frameHeight, sx, sy);
    }
  }
  ++frameIndex;
  platform::Invalidate(window, Rect{x, y, x + frameWidth, y + frameHeight});
}

// SecondsCounter: the game clock. Ticks once a second, counts the seconds and draws the
// count centred in a box of the target picture, restoring what lay under the old count
// from a background picture and invalidating the window where the new count stands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "platform/platform.h"
#include "timing/periodic_timer.h"

class Surface;

class SecondsCounter : public PeriodicTimer {
 public:
  SecondsCounter();
  ~SecondsCounter() override;

  // Remembers where and how to draw, sets the count to 0 and starts the one-second tick.
  // Draws nothing: the first count appears one second later. A 1000 ms period always
  // makes a window timer, whatever highResolution says.
  void Start(platform::WindowHandle window, std::string_view faceName, std::int32_t fontHeight,
             std::int32_t boxLeft, std::int32_t boxTop, std::int32_t boxWidth, Surface* target,
             Surface* background, Colour textColour, std::int32_t glyphFormat, bool highResolution);
  // Stops counting; the count keeps its value.
  void Stop();
  // Stops counting and sets the count back to 0.
  void Reset();

  void OnTick() override;

  // Longest face name kept, in bytes.
  static constexpr std::size_t kMaxFaceNameBytes = 255;

  platform::WindowHandle window = nullptr;
  std::int32_t seconds = 0;
  Surface* target = nullptr;      // drawn into (the frame buffer); not owned
  Surface* background = nullptr;  // what lies under the count; not owned
  std::string faceName;
  std::int32_t fontHeight = 0;
  std::int32_t boxLeft = 0;
  std::int32_t boxTop = 0;
  std::int32_t boxWidth = 0;
  Colour textColour = 0;
  std::int32_t glyphFormat = 0;
};

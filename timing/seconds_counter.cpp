#include "timing/seconds_counter.h"

#include <string>

#include "gfx/surface.h"

namespace {

constexpr std::uint32_t kOneSecond = 1000;

}  // namespace

SecondsCounter::SecondsCounter() { Reset(); }

SecondsCounter::~SecondsCounter() { StopTimer(); }

void SecondsCounter::Start(platform::WindowHandle window, std::string_view faceName,
                           std::int32_t fontHeight, std::int32_t boxLeft, std::int32_t boxTop,
                           std::int32_t boxWidth, Surface* target, Surface* background,
                           Colour textColour, std::int32_t glyphFormat, bool highResolution) {
  this->window = window;
  this->faceName.assign(faceName.substr(0, kMaxFaceNameBytes));
  this->fontHeight = fontHeight;
  this->boxLeft = boxLeft;
  this->boxTop = boxTop;
  this->boxWidth = boxWidth;
  this->target = target;
  this->background = background;
  this->textColour = textColour;
  this->glyphFormat = glyphFormat;
  seconds = 0;
  StartTimer(window, kOneSecond, highResolution);
}

void SecondsCounter::Stop() { StopTimer(); }

void SecondsCounter::Reset() {
  StopTimer();
  seconds = 0;
}

void SecondsCounter::OnTick() {
  ++seconds;
  if (target == nullptr) return;
  const std::string text = std::to_string(seconds);

  Font* savedFont = target->CurrentFont();
  target->MakeFont(faceName, fontHeight);  // on failure the current font draws the count
  const TextSize size = target->MeasureText(text);
  const std::int32_t x = boxLeft + (boxWidth - size.cx) / 2;

  // The count only grows, so the new text starts at or left of the old one and this strip,
  // a box width long from x, covers the old number.
  if (background != nullptr) target->Blit(*background, x, boxTop, boxWidth, size.cy, x, boxTop);
  target->PutSmoothText(x, boxTop, text, textColour, glyphFormat);
  target->UseFont(savedFont);

  platform::Invalidate(window, Rect{x, boxTop, x + size.cx, boxTop + size.cy});
}

#include "effects/message_banner.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "base/shift_jis.h"
#include "gfx/surface.h"

MessageBanner::~MessageBanner() { StopTimer(); }

void MessageBanner::Setup(platform::WindowHandle newWindow, Surface* newTarget,
                          const Surface* newBackground, std::int32_t left, std::int32_t top,
                          std::int32_t width, std::int32_t height) {
  Reset();
  window = newWindow;
  target = newTarget;
  background = newBackground;
  box = Rect{left, top, left + width, top + height};
}

void MessageBanner::ReleaseFont() {
  std::erase_if(retiredFonts, [this](const std::unique_ptr<Font>& retired) {
    return target == nullptr || target->CurrentFont() != retired.get();
  });
  if (font && target != nullptr && target->CurrentFont() == font.get()) {
    retiredFonts.push_back(std::move(font));
  }
  font.reset();
}

bool MessageBanner::SetFont(std::string_view faceName, std::int32_t pixelHeight,
                            std::int32_t newGlyphFormat) {
  ReleaseFont();
  font = Font::Create(faceName, pixelHeight);
  if (!font) return false;
  glyphFormat = newGlyphFormat;
  return true;
}

void MessageBanner::Stop() {
  if (running) StopTimer();
  running = false;
}

void MessageBanner::Reset() {
  Stop();
  cursorX = 0;
  cursorY = 0;
  lineStart = 0;
  index = 0;
  length = 0;
  text.reset();
}

TextSize MessageBanner::MeasureLine(std::int32_t from) const {
  std::string_view rest(text.get() + from, static_cast<std::size_t>(length - from));
  return target->MeasureText(rest.substr(0, rest.find('\n')));
}

namespace {

// Bytes of the character at `at`: 2 for a lead byte followed by a second byte, else 1. A
// lead byte at the end of the text or before a byte that cannot be a second byte stands
// alone, so the byte after it is drawn as itself.
std::int32_t CharacterBytes(const char* at, std::int32_t remaining) {
  const std::optional<ShiftJisChar> character =
      NextShiftJisChar(std::string_view(at, static_cast<std::size_t>(remaining)));
  return character ? character->length : 1;
}

}  // namespace

std::int32_t MessageBanner::MeasureWrappedRun(std::int32_t from) const {
  std::int32_t x = 0;
  std::int32_t width = 0;
  for (std::int32_t i = from; i < length && text[i] != '\n';) {
    const std::int32_t bytes = CharacterBytes(&text[i], length - i);
    const std::int32_t w = target->MeasureText(std::string_view(&text[i], bytes)).cx;
    // The first character always counts: a line holds at least one.
    if (i != from && x + 2 * w + style.spacing > box.Width()) break;
    width = x + w;
    x += w + style.spacing;
    i += bytes;
  }
  return width;
}

std::int32_t MessageBanner::CentredLineStart(std::int32_t from) const {
  const std::int32_t lineWidth =
      CentresWrappedLines() ? MeasureWrappedRun(from) : MeasureLine(from).cx;
  return lineWidth > box.Width() ? 0 : (box.Width() - lineWidth) / 2;
}

bool MessageBanner::Show(std::uint32_t newPeriod, std::string_view message,
                         const BannerStyle& newStyle) {
  Font* remembered = target != nullptr ? target->CurrentFont() : nullptr;
  Reset();
  if (!font || target == nullptr) return false;
  // The text ends at its first NUL, as a C string would.
  message = message.substr(0, message.find('\0'));
  text.reset(new (std::nothrow) char[message.size() + 1]);
  if (!text) return false;
  std::memcpy(text.get(), message.data(), message.size());
  text[message.size()] = '\0';

  period = newPeriod;
  style = newStyle;
  length = static_cast<std::int32_t>(message.size());
  target->UseFont(font.get());

  if (style.centered) cursorX = CentredLineStart(0);
  lineStart = cursorX;
  if (background != nullptr) {
    target->Blit(*background, box.left, box.top, box.Width(), box.Height(), box.left, box.top);
  }
  if (style.invalidate) platform::Invalidate(window, box);
  lastCharRect = Rect{};

  if (period != 0) {
    target->UseFont(remembered);
    running = true;
    if (StartTimer(window, period, style.highResolution) == 0) return true;
    // Without ticks the message would never appear: show it whole instead.
    running = false;
    target->UseFont(font.get());
  }
  while (index <= length) DrawNextCharacter(false);
  if (style.invalidate) platform::Invalidate(window, box);
  target->UseFont(remembered);
  return true;
}

void MessageBanner::OnTick() {
  if (index > length || target == nullptr || !text) {
    Stop();
    return;
  }
  DrawNextCharacter(true);
}

void MessageBanner::DrawNextCharacter(bool ticking) {
  Font* saved = target->CurrentFont();
  const auto giveFontBack = [&] {
    if (ticking) target->UseFont(saved);
  };

  // The terminating NUL is a character of its own: its step draws the empty string.
  // A lead byte whose trail byte is missing is taken alone, never paired with the NUL.
  const char* at = text.get() + index;
  const std::int32_t bytes = index < length ? CharacterBytes(at, length - index) : 0;
  const std::string_view character(at, static_cast<std::size_t>(bytes));
  target->UseFont(font.get());
  const TextSize extent = target->MeasureText(character);

  const bool isNewline = bytes == 1 && at[0] == '\n';
  // Centred wrapping lines are measured from their own start, so a line breaks after
  // exactly the characters it was centred on.
  const std::int32_t lineX = CentresWrappedLines() ? cursorX - lineStart : cursorX;
  const bool fits = lineX + 2 * extent.cx + style.spacing <= box.Width();
  if (isNewline || (!fits && style.wrap)) {
    if (style.centered && isNewline) {
      index += 1;
      const TextSize line = MeasureLine(index);
      cursorY += line.cy;
      // Centred on the next line's own width, even when that is wider than the box.
      cursorX = CentresWrappedLines() ? CentredLineStart(index) : (box.Width() - line.cx) / 2;
      lineStart = cursorX;
      giveFontBack();
      return;
    }
    if (style.centered) {
      // An automatic break: the character opens the next line, centred on what fits there.
      cursorY += extent.cy;
      cursorX = CentredLineStart(index);
      lineStart = cursorX;
    } else {
      cursorX = 0;
      lineStart = 0;
      cursorY += extent.cy;
      if (isNewline) {
        index += 1;
        giveFontBack();
        return;
      }
    }
  }

  const std::int32_t x = box.left + cursorX;
  const std::int32_t y = box.top + cursorY;
  const auto put = [&](std::int32_t px, std::int32_t py, Colour colour) {
    if (style.antialiased) {
      target->PutSmoothText(px, py, character, colour, glyphFormat);
    } else {
      target->PutText(px, py, character, colour);
    }
  };
  if (style.shadow) put(x + style.shadowOffset, y + style.shadowOffset, style.shadowColour);
  put(x, y, style.textColour);
  giveFontBack();

  lastCharRect = Rect{x, y, x + extent.cx, y + extent.cy};
  cursorX += extent.cx + style.spacing;
  if (ticking && style.invalidate) platform::Invalidate(window, lastCharRect);
  index += bytes == 2 ? 2 : 1;
}

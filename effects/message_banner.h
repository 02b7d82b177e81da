// MessageBanner: types a short message into a fixed box of a surface, one character per
// timer tick, like a typewriter. Each message first restores the box from a background
// surface, so a new message replaces the old one. The game scene's status line uses it;
// nobody waits for a message to complete.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "gfx/font.h"
#include "platform/platform.h"
#include "timing/periodic_timer.h"

class Surface;

// How a message is laid out and drawn.
struct BannerStyle {
  Colour textColour = 0;
  bool centered = false;  // centre every line in the box
  bool wrap = false;      // break lines where the next character would not fit
  bool shadow = false;    // draw a copy offset right and down first
  Colour shadowColour = 0;
  std::int32_t shadowOffset = 0;
  std::int32_t spacing = 0;     // extra advance after every character
  bool invalidate = false;      // have the window repaint what was drawn
  bool antialiased = false;     // smooth glyphs instead of plain text output
  bool highResolution = false;  // passed on to the timer
};

class MessageBanner : public PeriodicTimer {
 public:
  MessageBanner() = default;
  ~MessageBanner() override;

  // Stops any message and sets where messages go: the box (left, top, width, height) on
  // `target`, restored from the same place of `background`, repainted in `window`.
  void Setup(platform::WindowHandle window, Surface* target, const Surface* background,
             std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Makes the banner's own font (Shift-JIS face name, character height in pixels) and the
  // glyph format of smooth text. False, leaving the banner without a font, on failure.
  bool SetFont(std::string_view faceName, std::int32_t pixelHeight, std::int32_t glyphFormat);

  // Starts a message (Shift-JIS, "\n" breaks lines), replacing the one shown: one character
  // every `period` ms, or all at once for period 0. If no timer can be started, the whole
  // message is drawn at once. False when the banner has no font or no target, or the text
  // cannot be copied.
  //
  // A character goes to a new line when its cell and one more would not fit in the box.
  // Centred text that also wraps is laid out line by line: each line is centred on the
  // characters that will fit on it, and breaks after exactly those.
  bool Show(std::uint32_t period, std::string_view text, const BannerStyle& style);
  void Stop();
  // Stops and forgets the message.
  void Reset();

  void OnTick() override;

  bool IsRunning() const { return running; }
  const Rect& Box() const { return box; }
  const Rect& LastCharRect() const { return lastCharRect; }
  const Font* CurrentBannerFont() const { return font.get(); }

 private:
  // Draws (or consumes) the character at `index`. Ticking, the target's font is given back
  // after every character; when the whole message is drawn at once it stays the banner's.
  void DrawNextCharacter(bool ticking);
  // Extent of the text from byte `from` to the next "\n" or the end.
  TextSize MeasureLine(std::int32_t from) const;
  // Width of the characters from byte `from` that the break rule lets onto one line.
  std::int32_t MeasureWrappedRun(std::int32_t from) const;
  // Where a new line starting at byte `from` begins, relative to the box.
  std::int32_t CentredLineStart(std::int32_t from) const;
  bool CentresWrappedLines() const { return style.centered && style.wrap; }
  void ReleaseFont();

  platform::WindowHandle window = nullptr;
  Surface* target = nullptr;
  const Surface* background = nullptr;
  Rect box{};
  Rect lastCharRect{};
  std::unique_ptr<Font> font;
  // Replaced fonts the target still has current (it had none of its own to go back to);
  // kept until the target uses another font, so the target never holds a freed font.
  std::vector<std::unique_ptr<Font>> retiredFonts;
  std::int32_t glyphFormat = 0;
  bool running = false;
  std::uint32_t period = 0;
  BannerStyle style{};
  std::unique_ptr<char[]> text;
  std::int32_t length = 0;
  std::int32_t index = 0;
  std::int32_t cursorX = 0;
  std::int32_t cursorY = 0;
  std::int32_t lineStart = 0;  // cursorX where the current line began
};

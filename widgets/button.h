// Button: one clickable area of a scene, either artwork with up to four looks (normal,
// hover, pressed, released) or a line of antialiased text with a colour pair per look.
// Buttons live in a ButtonSet, which draws them and answers the pointer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/geometry.h"

class Surface;

// Button ids are 1 to 127 (the scenes use lower-case letter codes); 0 means no button.
using ButtonId = std::int8_t;

// The four looks of a button, in the order every per-look table keeps them.
enum ButtonLook : int { LookNormal = 0, LookHover = 1, LookPressed = 2, LookReleased = 3 };
inline constexpr int kButtonLookCount = 4;

// One look of an image button: artwork and its mask, both the button's size. A null source
// means the button has no such look. The mask's grey m keeps m/255 of the scene under it,
// so black shows the artwork and white lets the scene through; a null mask draws the
// artwork opaque.
struct ImageLook {
  const Surface* source = nullptr;
  std::int32_t sourceX = 0;
  std::int32_t sourceY = 0;
  const Surface* mask = nullptr;
  std::int32_t maskX = 0;
  std::int32_t maskY = 0;
};

enum class ButtonKind { ImageButton, TextButton };
// ShadowedText: the text in the first colour over an optional shadow in the second, one
// pixel down and right. OutlinedText: the text in the second colour inside a one-pixel
// outline in the first.
enum class TextStyle { ShadowedText, OutlinedText };

struct Button {
  bool registered = false;
  ButtonKind kind = ButtonKind::ImageButton;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  TextStyle style = TextStyle::ShadowedText;
  Surface* target = nullptr;  // where the button is drawn (the scene's back buffer); not owned
  std::array<ImageLook, kButtonLookCount> looks{};
  // The left button went down on it and has been neither released on it nor cancelled.
  bool pressed = false;
  bool shadow = false;
  std::string text;  // Shift-JIS, at most 255 bytes
  // Per look. For the hover, pressed and released looks a first colour of 0 means the look
  // is not drawn, so black cannot be a first colour there.
  std::array<Colour, kButtonLookCount> firstColour{};
  std::array<Colour, kButtonLookCount> secondColour{};
  // Where a touch finds the button when that is more than its drawn rectangle (the bar a
  // text button stands on); empty for the rectangle itself.
  Rect touchArea{};

  Rect Area() const { return Rect{x, y, x + width, y + height}; }
  Rect TouchArea() const { return touchArea.IsEmpty() ? Area() : touchArea; }
  // Whether the button has this look to draw; every registered button has its normal look.
  bool HasLook(ButtonLook look) const;
};

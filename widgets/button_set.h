// ButtonSet: the clickable buttons of the current scene. A byte per pixel (the hit map)
// names the button under every point, so each pointer event costs one lookup. The set
// draws the buttons' looks into their target picture as the pointer moves, presses and
// releases, and tells the input handlers which rectangle changed and which button was
// clicked; it never calls a scene.
//
// A pointer that passes straight from one button onto another first puts the button it
// leaves back into its normal look (cancelling a press on it), then hovers the new one, so
// no button is left showing a hover or pressed look it no longer has. The new button's
// rectangle is ChangedRect; the one left behind is VacatedRect, and both need repainting.
//
// A mouse finds a button by the hit map alone. A touch comes with a reach (PointerReach,
// platform/platform.h): where the map names no button, it finds the button whose touch
// area lies nearest within that reach, so a finger beside a small button still presses it
// and never presses one that another button is nearer to.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/geometry.h"
#include "gfx/surface.h"
#include "widgets/button.h"

class ButtonSet {
 public:
  static constexpr int kMaxId = 127;
  static constexpr std::size_t kMaxTextBytes = 255;

  ButtonSet() = default;
  ButtonSet(const ButtonSet&) = delete;
  ButtonSet& operator=(const ButtonSet&) = delete;

  // Clear, then a hit map of (width + 1) × (height + 1) cells, all 0: the positions
  // x = width and y = height exist and hold no button. False, with no map, when the memory
  // cannot be had or the size is negative.
  bool Resize(std::int32_t width, std::int32_t height);
  // Drops the map and every button; the hover goes, lastId stays.
  void Clear();

  // Registers an image button and draws its normal look onto target (over whatever lies
  // there). False, drawing nothing, when the id is outside 1..127 or still registered, or
  // there is no target.
  bool AddImageButton(ButtonId id, Surface* target, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, const ImageLook& normal,
                      const ImageLook& hover, const ImageLook& pressed, const ImageLook& released);
  // Registers a text button sized by measuring the text in target's current font, which
  // must stay selected while the button lives, and draws its normal look. False, drawing
  // nothing, for a bad or registered id, no target, or a text over 255 bytes.
  bool AddTextButton(ButtonId id, std::string_view text, Surface* target, std::int32_t x,
                     std::int32_t y, bool outlined, bool shadow,
                     const std::array<Colour, kButtonLookCount>& firstColours,
                     const std::array<Colour, kButtonLookCount>& secondColours);
  // Frees the button and clears every map cell of its rectangle, also where another button
  // overlapped it. Its pixels stay on the target. False when the id is not registered.
  bool RemoveButton(ButtonId id);
  // Lets a touch find the button anywhere in `area` too (its drawn rectangle still counts).
  // False when the id is not registered.
  bool SetTouchArea(ButtonId id, const Rect& area);

  // The pointer, in client coordinates, with its reach (0 for a mouse); restore is the
  // picture a button's rectangle is restored from before a look is drawn. MouseMove tells
  // whether a look may have changed; MouseDown and MouseUp return the button's id, or 0
  // when nothing happened (for MouseUp: a click is a press and release on the same button
  // without leaving it in between).
  bool MouseMove(std::int32_t x, std::int32_t y, const Surface& restore, std::int32_t reach = 0);
  ButtonId MouseDown(std::int32_t x, std::int32_t y, const Surface& restore,
                     std::int32_t reach = 0);
  ButtonId MouseUp(std::int32_t x, std::int32_t y, const Surface& restore, std::int32_t reach = 0);

  // The rectangle of button lastId; all 0 when there is none.
  Rect ChangedRect() const;
  // The rectangle of the button the last pointer event put back to normal because the
  // pointer went straight from it onto another button; all 0 otherwise.
  Rect VacatedRect() const { return vacatedRect; }

  ButtonId HoverId() const { return hoverId; }
  ButtonId LastId() const { return lastId; }
  std::int32_t Columns() const { return columns; }
  std::int32_t Rows() const { return rows; }
  // The id in the hit map at (x, y); 0 outside the map.
  ButtonId IdAt(std::int32_t x, std::int32_t y) const;
  // The button a pointer at (x, y) with this reach means: the map's where it names one,
  // else (reach > 0) the registered button whose touch area is nearest, at most `reach`
  // away (the lower id of two as near); 0 outside the map or when none is in reach.
  ButtonId TargetAt(std::int32_t x, std::int32_t y, std::int32_t reach) const;
  const Button& Record(ButtonId id) const;

  const std::int32_t glyphFormat = kGlyphGray4;

 private:
  static bool ValidId(ButtonId id) { return id >= 1 && id <= kMaxId; }
  Button& RecordOf(ButtonId id) { return records[static_cast<std::size_t>(id)]; }
  void MarkArea(const Rect& area, ButtonId id);
  // The button the pointer held goes back to its normal look, its press cancelled.
  void LeaveHovered(const Surface& restore);
  void DrawLook(const Button& button, ButtonLook look, const Surface* restore) const;

  std::unique_ptr<std::uint8_t[]> map;  // row-major: cell (x, y) at y × columns + x
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  std::array<Button, kMaxId + 1> records{};  // by id; entry 0 unused
  ButtonId hoverId = 0;
  ButtonId lastId = 0;
  Rect vacatedRect{};
};

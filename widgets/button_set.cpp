/*
 * Keeps a scene's buttons as records indexed by id, beside a byte map that holds for each pixel
 * the id of the button there, or 0. Resize comes first, since it empties the set and makes the
 * map; the Add calls then fill a record, mark its rectangle and draw the normal look. The pointer
 * calls turn a point into an id through TargetAt, update the hover and pressed state, and redraw
 * looks over the caller's restore picture. ChangedRect and vacatedRect then tell which areas were
 * affected.
 */
#include "widgets/button_set.h"

#include <algorithm>
#include <new>

#include "base/nearest_target.h"

// On failure the set stays empty, with columns and rows at 0, so the pointer calls find nothing.
// The map is one column and one row larger than asked: Resize(640, 480) makes 641 x 481 cells, and
// the point (640, 480) counts as inside.
bool ButtonSet::Resize(std::int32_t width, std::int32_t height) {
  Clear();
  if (width < 0 || height < 0) return false;
  const std::size_t cellCount = static_cast<std::size_t>(width + std::int64_t{1}) *
                                static_cast<std::size_t>(height + std::int64_t{1});
  map.reset(new (std::nothrow) std::uint8_t[cellCount]());
  if (!map) return false;
  columns = width + 1;
  rows = height + 1;
  return true;
}

void ButtonSet::Clear() {
  map.reset();
  columns = 0;
  rows = 0;
  records.fill(Button{});
  hoverId = 0;
  vacatedRect = Rect{};
}

bool ButtonSet::AddImageButton(ButtonId id, Surface* target, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height, const ImageLook& normal,
                               const ImageLook& hover, const ImageLook& pressed,
                               const ImageLook& released) {
  // Registration, not the map, decides presence: a button wholly covered by a later one or
  // lying outside the map is still registered and must not be overwritten.
  if (!ValidId(id) || RecordOf(id).registered || target == nullptr) return false;
  Button& button = RecordOf(id);
  button = Button{};
  button.registered = true;
  button.kind = ButtonKind::ImageButton;
  button.x = x;
  button.y = y;
  button.width = width;
  button.height = height;
  button.target = target;
  button.looks = {normal, hover, pressed, released};
  // Where buttons overlap, the one added later takes the shared cells.
  MarkArea(button.Area(), id);
  DrawLook(button, LookNormal, nullptr);
  return true;
}

bool ButtonSet::AddTextButton(ButtonId id, std::string_view text, Surface* target, std::int32_t x,
                              std::int32_t y, bool outlined, bool shadow,
                              const std::array<Colour, kButtonLookCount>& firstColours,
                              const std::array<Colour, kButtonLookCount>& secondColours) {
  if (!ValidId(id) || RecordOf(id).registered || target == nullptr) return false;
  if (text.size() > kMaxTextBytes) return false;
  const TextSize size = target->MeasureText(text);
  Button& button = RecordOf(id);
  button = Button{};
  button.registered = true;
  button.kind = ButtonKind::TextButton;
  button.x = x;
  button.y = y;
  button.width = size.cx;
  button.height = size.cy;
  button.style = outlined ? TextStyle::OutlinedText : TextStyle::ShadowedText;
  button.target = target;
  button.shadow = shadow;
  button.text.assign(text);
  button.firstColour = firstColours;
  button.secondColour = secondColours;
  MarkArea(button.Area(), id);
  DrawLook(button, LookNormal, nullptr);
  return true;
}

// Leaves the button's picture on the target. hoverId may go on naming the button; DrawLook then
// skips the blank record when the hover leaves it.
bool ButtonSet::RemoveButton(ButtonId id) {
  if (!ValidId(id) || !RecordOf(id).registered) return false;
  MarkArea(RecordOf(id).Area(), 0);
  RecordOf(id) = Button{};
  return true;
}

// Moving to an empty spot or another button cancels a held press, because LeaveHovered clears it;
// a point outside the map changes neither hover nor press.
bool ButtonSet::MouseMove(std::int32_t x, std::int32_t y, const Surface& restore,
                          std::int32_t reach) {
  vacatedRect = Rect{};
  if (x < 0 || y < 0 || x >= columns || y >= rows) return false;
  const ButtonId id = TargetAt(x, y, reach);
  if (id == 0) {
    if (hoverId == 0) return false;
    LeaveHovered(restore);
    return true;
  }
  Button& button = RecordOf(id);
  if (button.pressed) return false;  // its pressed look stays while the press is held
  if (hoverId != 0 && hoverId != id) {
    // Taken before LeaveHovered sets hoverId to 0. After a move from button A to B, vacatedRect
    // holds A's area and ChangedRect gives B's.
    vacatedRect = RecordOf(hoverId).Area();
    LeaveHovered(restore);
  }
  if (hoverId == 0) hoverId = lastId = id;
  if (button.HasLook(LookHover)) DrawLook(button, LookHover, &restore);
  return true;
}

ButtonId ButtonSet::MouseDown(std::int32_t x, std::int32_t y, const Surface& restore,
                              std::int32_t reach) {
  vacatedRect = Rect{};
  if (x < 0 || y < 0 || x >= columns || y >= rows) return 0;
  const ButtonId id = TargetAt(x, y, reach);
  if (id == 0) return 0;
  // A press can arrive without a move first (moves are ignored while a transition runs),
  // so the button that still shows the hover may be another one.
  if (hoverId != 0 && hoverId != id) {
    vacatedRect = RecordOf(hoverId).Area();
    LeaveHovered(restore);
  }
  Button& button = RecordOf(id);
  button.pressed = true;
  lastId = hoverId = id;
  if (button.HasLook(LookPressed)) DrawLook(button, LookPressed, &restore);
  return id;
}

// Returns an id only when the button found here is still pressed, so a press released over another
// button or an empty spot yields 0.
ButtonId ButtonSet::MouseUp(std::int32_t x, std::int32_t y, const Surface& restore,
                            std::int32_t reach) {
  vacatedRect = Rect{};
  if (x < 0 || y < 0 || x >= columns || y >= rows) return 0;
  const ButtonId id = TargetAt(x, y, reach);
  if (id == 0) return 0;
  Button& button = RecordOf(id);
  if (!button.pressed) return 0;
  button.pressed = false;
  lastId = hoverId = id;
  if (button.HasLook(LookReleased)) DrawLook(button, LookReleased, &restore);
  return id;
}

bool ButtonSet::SetTouchArea(ButtonId id, const Rect& area) {
  if (!ValidId(id) || !RecordOf(id).registered) return false;
  RecordOf(id).touchArea = area;
  return true;
}

// A button marked at the point itself wins whatever the reach. The bounds are tested again because
// IdAt also gives 0 outside the map, where no nearby button may answer.
ButtonId ButtonSet::TargetAt(std::int32_t x, std::int32_t y, std::int32_t reach) const {
  const ButtonId exact = IdAt(x, y);
  if (exact != 0 || reach <= 0 || x < 0 || y < 0 || x >= columns || y >= rows) return exact;
  NearestTarget nearest(x, y, reach);
  // An int counter, because ids run to 127, the largest ButtonId, and the loop must step past it
  // to end.
  for (int id = 1; id <= kMaxId; ++id) {
    const Button& button = records[static_cast<std::size_t>(id)];
    if (button.registered) nearest.Offer(id, button.TouchArea());
  }
  return static_cast<ButtonId>(nearest.Id());
}

// lastId outlives hoverId, so this still gives the area redrawn when the pointer left a button for
// an empty spot.
Rect ButtonSet::ChangedRect() const {
  if (!ValidId(lastId)) return Rect{};
  return records[static_cast<std::size_t>(lastId)].Area();
}

ButtonId ButtonSet::IdAt(std::int32_t x, std::int32_t y) const {
  if (!map || x < 0 || y < 0 || x >= columns || y >= rows) return 0;
  return static_cast<ButtonId>(map[static_cast<std::size_t>(y) * columns + x]);
}

const Button& ButtonSet::Record(ButtonId id) const {
  return records[ValidId(id) ? static_cast<std::size_t>(id) : 0];
}

void ButtonSet::MarkArea(const Rect& area, ButtonId id) {
  if (!map) return;
  // Clipped to the map, right and bottom excluded. With 641 columns, a button at x = -20, 50 wide,
  // fills columns 0 to 29; one at x = 700 has left 700 and right 641, and the break spares
  // std::fill a reversed range.
  const std::int32_t left = std::max(area.left, 0);
  const std::int32_t top = std::max(area.top, 0);
  const std::int32_t right = std::min(area.right, columns);
  const std::int32_t bottom = std::min(area.bottom, rows);
  for (std::int32_t y = top; y < bottom; ++y) {
    if (left >= right) break;
    std::uint8_t* row = map.get() + static_cast<std::size_t>(y) * columns;
    std::fill(row + left, row + right, static_cast<std::uint8_t>(id));
  }
}

// Needs a hoverId other than 0, which the callers check.
void ButtonSet::LeaveHovered(const Surface& restore) {
  Button& left = RecordOf(hoverId);
  left.pressed = false;
  DrawLook(left, LookNormal, &restore);
  hoverId = 0;
}

void ButtonSet::DrawLook(const Button& button, ButtonLook look, const Surface* restore) const {
  if (!button.registered || button.target == nullptr) return;
  Surface& target = *button.target;
  // The background goes back first, as masked artwork and smooth text blend with what lies beneath
  // and would mix with the old look. It is read at the button's target position, so both pictures
  // must share one layout.
  if (restore != nullptr) {
    target.Blit(*restore, button.x, button.y, button.width, button.height, button.x, button.y);
  }
  if (button.kind == ButtonKind::ImageButton) {
    const ImageLook& image = button.looks[look];
    // Comes after the restore, so an image button without normal artwork leaves the bare
    // background.
    if (image.source == nullptr) return;
    if (image.mask != nullptr) {
      target.BlendMasked(*image.source, *image.mask, button.x, button.y, button.width,
                         button.height, image.sourceX, image.sourceY, image.maskX, image.maskY);
    } else {
      target.Blit(*image.source, button.x, button.y, button.width, button.height, image.sourceX,
                  image.sourceY);
    }
    return;
  }
  if (button.style == TextStyle::OutlinedText) {
    target.PutOutlinedSmoothText(button.x, button.y, button.text, button.firstColour[look],
                                 button.secondColour[look], 1, glyphFormat);
    return;
  }
  if (button.shadow) {
    target.PutSmoothText(button.x + 1, button.y + 1, button.text, button.secondColour[look],
                         glyphFormat);
  }
  target.PutSmoothText(button.x, button.y, button.text, button.firstColour[look], glyphFormat);
}

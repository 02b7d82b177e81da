/*
 * Decides by artwork or first colour whether a registered button has a look.
 */
#include "widgets/button.h"

bool Button::HasLook(ButtonLook look) const {
  if (!registered) return false;
  if (look == LookNormal) return true;
  if (kind == ButtonKind::ImageButton) return looks[look].source != nullptr;
  return firstColour[look] != 0;
}

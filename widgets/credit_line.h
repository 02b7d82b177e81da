// The title's credit line and the box it opens: a short line crediting the project that
// made the game, and the makers' impressions of making it.
#pragma once

#include <string>

#include "platform/platform.h"

// The credit line's text, Shift-JIS.
const std::string& CreditLineText();

// Shows the impressions in a modal box owned by `owner`, captioned "感想", and returns
// when the player has closed it.
void ShowImpressions(platform::WindowHandle owner);

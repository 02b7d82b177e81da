// The whole face in the browser: the site's first download carries only the part of the
// gothic that draws the game's own texts (/fonts/game); the page fetches the whole face
// after the first frame, and a text that needs a character the part lacks waits for it.
#include "platform/platform.h"
#include "platform/web/web_page.h"

namespace platform {
namespace {

// Where the page puts the whole face once it has arrived.
constexpr char kWholeFace[] = "/fonts/ipag.ttf";

}  // namespace

std::optional<FontFile> FindFullerFontFile(const FontFile& file) {
  if (file.path == kWholeFace) return std::nullopt;
  if (tobimeku_page_wait_for_whole_font(kWholeFace) == 0) return std::nullopt;
  return FontFile{kWholeFace, 0};
}

}  // namespace platform

// The rest of the face in the browser: the site's first download carries only the part of
// the gothic that draws the game's own texts (/fonts/game); what else a name can hold
// comes in slices of the face, which the page fetches when a text needs one and places in
// the file system (web_font.js).
#include "platform/platform.h"
#include "platform/web/web_page.h"

namespace platform {
namespace {

// The part in the first download: only a text drawn in it looks for the slices.
constexpr char kPart[] = "/fonts/game/tobimeku-gothic-part.ttf";
// Where the page places a slice: /fonts/slices/<file>, a path well within this.
constexpr std::size_t kPathSize = 256;

}  // namespace

FontFileFor FindFontFileFor(const FontFile& file, char32_t character) {
  if (file.path != kPart) return {};
  char path[kPathSize] = {};
  switch (tobimeku_page_wait_for_slice(std::uint32_t(character), path, int(kPathSize))) {
    case 1:
      return {FontFile{path, 0}, false};
    case 0:
      return {std::nullopt, true};
    default:
      return {};
  }
}

}  // namespace platform

/*
 * Walks text one whole character at a time, on both sides of the encoding change. Typed UTF-8 is
 * measured, filtered and converted piece by piece, so a bad byte spoils only its own place.
 * Cutting to a byte limit is a separate step on Shift-JIS text, where stored lengths are known.
 */
#include "ranking/ranking_name.h"

#include <cstdint>
#include <optional>

#include "base/shift_jis.h"

namespace {

// Bytes of the UTF-8 character starting at `at`; 0 when the bytes there are not one.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xC0 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF8 ? 4
                                     : 0;
  // Checked before the loop below, which would otherwise read past the end of a truncated
  // character.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<std::uint8_t>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F, encoded C2 80 to C2 9F).
bool IsControlCharacter(std::string_view character) {
  const auto first = static_cast<std::uint8_t>(character[0]);
  if (character.size() == 1) return first < 0x20 || first == 0x7F;
  return character.size() == 2 && first == 0xC2 && static_cast<std::uint8_t>(character[1]) < 0xA0;
}

}  // namespace

std::string NameForRecord(std::string_view typedUtf8) {
  static const std::string halfWidthComma = ShiftJis("､");
  static const std::string replacement = ShiftJis("？");
  std::string name;
  std::size_t at = 0;
  while (at < typedUtf8.size()) {
    const std::size_t length = Utf8CharacterLength(typedUtf8, at);
    if (length == 0) {
      name += replacement;
      // One byte only, so a good character after a broken one survives: E3 81 41 gives two
      // replacements, then "A".
      ++at;
      continue;
    }
    const std::string_view character = typedUtf8.substr(at, length);
    // Moved on before the checks, whose `continue` would otherwise loop forever.
    at += length;
    if (IsControlCharacter(character)) continue;
    if (character == ",") {
      name += halfWidthComma;
      continue;
    }
    std::optional<std::string> converted = TryUtf8ToShiftJis(character);
    name += converted ? *converted : replacement;
  }
  return name;
}

std::string_view WholeCharacterPrefix(std::string_view shiftJis, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < shiftJis.size()) {
    const std::optional<ShiftJisChar> character = NextShiftJisChar(shiftJis.substr(end));
    if (!character || IsBrokenShiftJisChar(*character)) break;
    // With maxBytes 19, nine two-byte characters end at 18; a tenth would need 20.
    if (end + character->length > maxBytes) break;
    end += character->length;
  }
  // A view into the caller's bytes, which must outlive it.
  return shiftJis.substr(0, end);
}

#include "base/shift_jis.h"

#include <cstdio>
#include <cstdlib>

#include "base/shift_jis_codec.h"

std::optional<std::string> TryUtf8ToShiftJis(std::string_view utf8) {
  return shift_jis_codec::FromUtf8(utf8);
}

std::string ShiftJis(std::string_view utf8) {
  std::optional<std::string> converted = TryUtf8ToShiftJis(utf8);
  if (!converted) {
    std::fprintf(stderr, "text without a Shift-JIS form: %.*s\n", int(utf8.size()), utf8.data());
    std::abort();
  }
  return *converted;
}

std::optional<char32_t> ShiftJisCharToUnicode(std::uint16_t code) {
  char bytes[2];
  std::string_view input;
  if (code > 0xFF) {
    bytes[0] = char(code >> 8);
    bytes[1] = char(code & 0xFF);
    input = std::string_view(bytes, 2);
  } else {
    bytes[0] = char(code);
    input = std::string_view(bytes, 1);
  }
  // Exactly one code point, read back from its UTF-8 form.
  std::optional<std::string> utf8 = shift_jis_codec::ToUtf8(input);
  if (!utf8 || utf8->empty()) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(utf8->data());
  const std::size_t length = b[0] < 0x80 ? 1 : b[0] < 0xE0 ? 2 : b[0] < 0xF0 ? 3 : 4;
  if (utf8->size() != length) return std::nullopt;
  char32_t point = length == 1 ? b[0] : b[0] & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) point = point << 6 | (b[i] & 0x3F);
  return point;
}

std::string ShiftJisToUtf8(std::string_view shiftJis) {
  std::string result;
  size_t i = 0;
  while (i < shiftJis.size()) {
    // Where the decoder sees no character (a NUL, a lead byte at the end) the byte is
    // converted on its own, so every byte of the input is accounted for.
    const std::optional<ShiftJisChar> character = NextShiftJisChar(shiftJis.substr(i));
    const size_t length = character ? character->length : 1;
    std::optional<std::string> piece = shift_jis_codec::ToUtf8(shiftJis.substr(i, length));
    result += piece ? *piece : std::string("\xEF\xBF\xBD");
    i += length;
  }
  return result;
}

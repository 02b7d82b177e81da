/*
 * Converts text between UTF-8 and code page 932, and single character codes to Unicode, through
 * iconv. Each conversion goes through Convert, which opens and closes its own converter, so calls
 * share no state. The callers differ in what a failure becomes: nullopt, an abort, or a
 * replacement character.
 */
#include "gfx/shift_jis.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One conversion through iconv; nullopt on the first character that does not convert.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string output;
  // The 16 spare bytes keep the buffer non-empty even for empty input.
  std::vector<char> buffer(input.size() * 4 + 16);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  std::optional<std::string> result;
  for (;;) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Appended before the outcome is checked, because a pass that ends with E2BIG has already
    // written bytes and moved in past their source.
    output.append(buffer.data(), buffer.size() - outLeft);
    if (done != static_cast<size_t>(-1)) {
      result = std::move(output);
      break;
    }
    // E2BIG only means the buffer is full, and the next pass resumes at in. Any other error leaves
    // result empty and drops the partial output.
    if (errno != E2BIG) break;
  }
  iconv_close(converter);
  return result;
}

}  // namespace

std::optional<std::string> TryUtf8ToShiftJis(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8);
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
  // The high byte goes first: 0x8140 becomes the bytes 0x81, 0x40.
  if (code > 0xFF) {
    bytes[0] = char(code >> 8);
    bytes[1] = char(code & 0xFF);
    input = std::string_view(bytes, 2);
  } else {
    bytes[0] = char(code);
    input = std::string_view(bytes, 1);
  }
  std::optional<std::string> utf32 = Convert("UTF-32LE", "CP932", input);
  // Exactly one UTF-32 unit is accepted; a pair that decodes as two characters gives 8 bytes and
  // is refused.
  if (!utf32 || utf32->size() != 4) return std::nullopt;
  const auto* b = reinterpret_cast<const unsigned char*>(utf32->data());
  return char32_t(b[0] | (b[1] << 8) | (b[2] << 16) | (char32_t(b[3]) << 24));
}

std::string ShiftJisToUtf8(std::string_view shiftJis) {
  std::string result;
  size_t i = 0;
  while (i < shiftJis.size()) {
    // Where the decoder sees no character (a NUL, a lead byte at the end) the byte is
    // converted on its own, so every byte of the input is accounted for.
    const std::optional<ShiftJisChar> character = NextShiftJisChar(shiftJis.substr(i));
    const size_t length = character ? character->length : 1;
    // Converting piece by piece confines a failure to its own character, which becomes U+FFFD
    // while the rest still converts.
    std::optional<std::string> piece = Convert("UTF-8", "CP932", shiftJis.substr(i, length));
    result += piece ? *piece : std::string("\xEF\xBF\xBD");
    i += length;
  }
  return result;
}

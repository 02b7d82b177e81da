/*
 * Converts text between UTF-8 and code page 932 with iconv, both directions sharing one loop that
 * returns the whole result or nothing.
 */
#include <iconv.h>

#include <cerrno>
#include <vector>

#include "base/shift_jis_codec.h"

namespace shift_jis_codec {
namespace {

// One conversion through iconv; nullopt on the first character that does not convert.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string output;
  // Three input bytes get 28 here; empty input still gets 16 and yields an empty string, not
  // nullopt.
  std::vector<char> buffer(input.size() * 4 + 16);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  std::optional<std::string> result;
  for (;;) {
    char* out = buffer.data();
    size_t outLeft = buffer.size();
    size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    output.append(buffer.data(), buffer.size() - outLeft);
    if (done != static_cast<size_t>(-1)) {
      result = std::move(output);
      break;
    }
    // E2BIG means only a full buffer: in and inLeft have advanced, so the next pass resumes there.
    // Other errors, such as a truncated last character, discard the partial output.
    if (errno != E2BIG) break;
  }
  iconv_close(converter);
  return result;
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> ToUtf8(std::string_view shiftJis) {
  return Convert("UTF-8", "CP932", shiftJis);
}

}  // namespace shift_jis_codec

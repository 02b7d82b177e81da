// Code page 932 in the browser (and under node, where the tests run), from the engine's
// own Shift_JIS tables (shift_jis_codec_web.js): the C library's iconv there knows plain
// JIS X 0208 only.
#include "base/shift_jis_codec.h"

extern "C" {
int tobimeku_cp932_decode(const char* input, int length, char* output, int capacity);
int tobimeku_cp932_encode(const char* input, int length, char* output);
}

namespace shift_jis_codec {

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::string output(utf8.size(), '\0');
  const int written = tobimeku_cp932_encode(utf8.data(), int(utf8.size()), output.data());
  if (written < 0) return std::nullopt;
  output.resize(std::size_t(written));
  return output;
}

std::optional<std::string> ToUtf8(std::string_view shiftJis) {
  // A byte of code page 932 is at most three bytes of UTF-8, a pair at most three too.
  std::string output(shiftJis.size() * 3, '\0');
  const int written = tobimeku_cp932_decode(shiftJis.data(), int(shiftJis.size()), output.data(),
                                            int(output.size()));
  if (written < 0) return std::nullopt;
  output.resize(std::size_t(written));
  return output;
}

}  // namespace shift_jis_codec

// The system's code page 932 converter behind base/shift_jis.h: iconv on glibc, the
// system's own code page tables on Windows, the JavaScript engine's Shift_JIS decoder in
// the browser. Exactly one implementation is linked.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shift_jis_codec {

// UTF-8 to code page 932; nullopt at the first character without a form there, or on
// input that is not valid UTF-8.
std::optional<std::string> FromUtf8(std::string_view utf8);
// Code page 932 to UTF-8; nullopt when any byte sequence forms no character.
std::optional<std::string> ToUtf8(std::string_view shiftJis);

}  // namespace shift_jis_codec

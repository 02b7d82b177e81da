// Text at the Win32 boundary: the game's Shift-JIS becomes the system's UTF-16 through
// code page 932, and what the player types comes back as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

// Bytes that form no character in code page 932 become U+FFFD, as in the UTF-8 path.
std::wstring WideFromShiftJis(std::string_view shiftJis);
// Unpaired surrogates become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace platform::win32

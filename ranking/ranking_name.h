// The names the ranking stores. The record file keeps names unquoted, so a name must hold
// no "," (it would split the record) and no control character (the scrambling key is
// one); and a name must end on a whole Shift-JIS character, or its dangling first byte
// would swallow the "," after it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The Shift-JIS name to store for what the player typed (UTF-8): an ASCII "," becomes the
// half-width "､" (one byte, as the comma was, so a name is as long stored as typed and the
// limit the player is told of counts what was typed), control characters are dropped, and
// each character that Shift-JIS (code page 932) cannot hold, or each byte that is not
// UTF-8, becomes the full-width "？". The result may be empty or longer than the name
// limit; the caller decides.
std::string NameForRecord(std::string_view typedUtf8);

// The longest leading part of Shift-JIS text, at most maxBytes long, that ends on a whole
// character: it stops before a first byte without its second byte (at the end, or before a
// byte that cannot be a second byte) and before a NUL.
std::string_view WholeCharacterPrefix(std::string_view shiftJis, std::size_t maxBytes);

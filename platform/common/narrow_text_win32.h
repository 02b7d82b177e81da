// Wide (UTF-16) text and paths on Windows turned into the narrow forms the rest of the
// program and the C library take.
#pragma once

#include <string>

namespace platform {

// `wide` in the given code page (UTF-8 unless told otherwise).
std::string NarrowOfWide(const std::wstring& wide, unsigned codePage = 65001);

// A path the C library's narrow calls can open: they take the system's ANSI code page, so a
// path that does not fit it is handed over in its 8.3 short form. Empty when neither works.
std::string NarrowPath(const std::wstring& path);

}  // namespace platform

// Wide (UTF-16) text and paths on Windows turned into the narrow form the rest of the
// program takes: UTF-8, for paths too (platform/files/host_paths.h).
#pragma once

#include <string>

namespace platform {

// `wide` in the given code page (UTF-8 unless told otherwise).
std::string NarrowOfWide(const std::wstring& wide, unsigned codePage = 65001);

}  // namespace platform

#include "platform/common/narrow_text_win32.h"

#include <windows.h>

#include <algorithm>

namespace platform {

std::string NarrowOfWide(const std::wstring& wide, unsigned codePage) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

std::string NarrowPath(const std::wstring& path) {
  BOOL lossy = FALSE;
  const int size = static_cast<int>(path.size());
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), size, nullptr,
                                         0, nullptr, &lossy);
  if (!lossy && length > 0) return NarrowOfWide(path, CP_ACP);
  wchar_t shortPath[MAX_PATH];
  const DWORD got = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
  if (got == 0 || got >= MAX_PATH) return {};
  return NarrowOfWide(shortPath, CP_ACP);
}

}  // namespace platform

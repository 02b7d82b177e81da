/*
 * Converts in two calls: one measures, the next fills the string.
 */
#include "platform/common/narrow_text_win32.h"

#include <windows.h>

#include <algorithm>

namespace platform {

std::string NarrowOfWide(const std::wstring& wide, unsigned codePage) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // Given an explicit size, the count includes no terminating NUL; a failure gives 0 and so an
  // empty result.
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace platform

#include "platform/win32/win32_text.h"

#include <windows.h>

#include "base/shift_jis.h"

namespace platform::win32 {
namespace {

constexpr UINT kShiftJisCodePage = 932;

// One run of whole characters; false when the system rejects any of it.
bool AppendWide(std::string_view bytes, std::wstring& out) {
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  const int length =
      MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return false;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(length));
  MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data() + at,
                      length);
  return true;
}

}  // namespace

std::wstring WideFromShiftJis(std::string_view shiftJis) {
  std::wstring wide;
  if (AppendWide(shiftJis, wide)) return wide;
  // Some byte forms no character: convert one character at a time, as the UTF-8 path
  // does, so that only the bad one is replaced.
  wide.clear();
  std::size_t i = 0;
  while (i < shiftJis.size()) {
    const auto lead = static_cast<std::uint8_t>(shiftJis[i]);
    const std::size_t length = (IsShiftJisLeadByte(lead) && i + 1 < shiftJis.size()) ? 2 : 1;
    if (!AppendWide(shiftJis.substr(i, length), wide)) wide.push_back(L'\xFFFD');
    i += length;
  }
  return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace platform::win32

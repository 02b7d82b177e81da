#include <windows.h>

#include "base/shift_jis_codec.h"

namespace shift_jis_codec {
namespace {

constexpr UINT kShiftJisCodePage = 932;

// Through UTF-16, the system's own form, failing on any byte that forms no character.
std::optional<std::wstring> Widen(UINT codePage, std::string_view input) {
  if (input.empty()) return std::wstring();
  const int size = static_cast<int>(input.size());
  const int length =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, input.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, input.data(), size, wide.data(), length);
  return wide;
}

// Characters that input methods and other systems type for a Shift-JIS character whose
// code page 932 form is another code point (the JIS forms of the wave dash, the minus and
// the like). glibc's CP932 accepts them one way; so does the game on Windows, so a name
// is stored alike on both.
wchar_t CodePage932Form(wchar_t character) {
  switch (character) {
    case L'\u00A2':
      return L'\uFFE0';  // cent sign
    case L'\u00A3':
      return L'\uFFE1';  // pound sign
    case L'\u00A5':
      return L'\u005C';  // yen sign: the byte 0x5C
    case L'\u00AC':
      return L'\uFFE2';  // not sign
    case L'\u2014':
      return L'\u2015';  // em dash
    case L'\u2016':
      return L'\u2225';  // double vertical line
    case L'\u203E':
      return L'\u007E';  // overline: the byte 0x7E
    case L'\u2212':
      return L'\uFF0D';  // minus sign
    case L'\u301C':
      return L'\uFF5E';  // wave dash
    default:
      return character;
  }
}

}  // namespace

std::optional<std::string> FromUtf8(std::string_view utf8) {
  std::optional<std::wstring> wide = Widen(CP_UTF8, utf8);
  if (!wide) return std::nullopt;
  for (wchar_t& character : *wide) character = CodePage932Form(character);
  if (wide->empty()) return std::string();
  const int size = static_cast<int>(wide->size());
  // No best-fit substitutes: a character without its own form is a failure, not a "?".
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide->data(),
                                         size, nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kShiftJisCodePage, WC_NO_BEST_FIT_CHARS, wide->data(), size, result.data(),
                      length, nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return result;
}

std::optional<std::string> ToUtf8(std::string_view shiftJis) {
  std::optional<std::wstring> wide = Widen(kShiftJisCodePage, shiftJis);
  if (!wide) return std::nullopt;
  if (wide->empty()) return std::string();
  const int size = static_cast<int>(wide->size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string result(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide->data(), size, result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace shift_jis_codec

// The Win32 backend's text boundary: the game's Shift-JIS reaches the system as UTF-16
// through code page 932, and what the player typed comes back as UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "base/shift_jis.h"
#include "platform/win32/win32_text.h"

namespace {

using platform::win32::Utf8FromWide;
using platform::win32::WideFromShiftJis;

TEST(Win32TextBoundary, ShiftJisBecomesUtf16) {
  const struct {
    const char* name;
    std::string shiftJis;
    std::wstring wide;
  } cases[] = {
      {"caption", ShiftJis("トビメク"), L"\x30C8\x30D3\x30E1\x30AF"},
      {"mnemonic kept", ShiftJis("終了(&Q)"), L"\x7D42\x4E86(&Q)"},
      {"line breaks kept", ShiftJis("ゴシック！\n終了"),
       L"\x30B4\x30B7\x30C3\x30AF\xFF01\n\x7D42\x4E86"},
      {"0x5C is the backslash of paths", "RES\\x", L"RES\\x"},
      {"half-width katakana", "\xB1\xB2", L"\xFF71\xFF72"},
      {"empty", "", L""},
      {"lone lead byte at the end", "A\x82", L"A\xFFFD"},
      {"lead byte with a bad trail",
       "A\x82\x20"
       "B",
       L"A\xFFFD"
       L"B"},
      {"unassigned code",
       "\x85\x40"
       "C",
       L"\xFFFD"
       L"C"},
  };
  for (const auto& c : cases) EXPECT_EQ(WideFromShiftJis(c.shiftJis), c.wide) << c.name;
}

TEST(Win32TextBoundary, TypedTextComesBackAsUtf8) {
  EXPECT_EQ(Utf8FromWide(L"\x540D\x524D"), "名前");
  // Characters Shift-JIS cannot hold survive; the game decides what to do with them.
  EXPECT_EQ(Utf8FromWide(L"\x00E9\xD83D\xDE00"), "é😀");
  EXPECT_EQ(Utf8FromWide(L""), "");
}

// What the field hands back is what the game's own conversion makes of the same text.
TEST(Win32TextBoundary, RoundTripMatchesTheGamesConversion) {
  const std::string shiftJis = ShiftJis("名前をここに入力～");
  EXPECT_EQ(Utf8FromWide(WideFromShiftJis(shiftJis)), ShiftJisToUtf8(shiftJis));
}

}  // namespace

// Shift-JIS (code page 932) is the game's text encoding: every string it draws, shows or
// stores. Source files and the desktop speak UTF-8; these are the one place where text
// crosses between the two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// True for a byte that starts a two-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsShiftJisLeadByte(std::uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that can follow a lead byte as the second byte of a character
// (0x40-0x7E, 0x80-0xFC).
constexpr bool IsShiftJisTrailByte(std::uint8_t byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// One character of a Shift-JIS text: its code (the byte, or lead × 256 + trail) and how
// many bytes it takes.
struct ShiftJisChar {
  std::uint16_t code;
  std::uint8_t length;
};
// The character at the start of text, or nullopt where the text ends: at its end, at a
// NUL byte, and at a lead byte that has nothing or a NUL after it. Control bytes are
// characters like any other. A lead byte followed by a byte that cannot be a second byte
// (a delimiter such as ",", a control byte) is a broken character of one byte (its code is
// the lead byte, which no font draws), so the byte after it is never swallowed.
constexpr std::optional<ShiftJisChar> NextShiftJisChar(std::string_view text) {
  if (text.empty() || text[0] == '\0') return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (!IsShiftJisLeadByte(lead)) return ShiftJisChar{lead, 1};
  if (text.size() < 2 || text[1] == '\0') return std::nullopt;
  const auto trail = static_cast<std::uint8_t>(text[1]);
  if (!IsShiftJisTrailByte(trail)) return ShiftJisChar{lead, 1};
  return ShiftJisChar{std::uint16_t(lead << 8 | trail), 2};
}

// True for the one-byte result NextShiftJisChar gives a lead byte without its second byte.
constexpr bool IsBrokenShiftJisChar(const ShiftJisChar& character) {
  return character.length == 1 && IsShiftJisLeadByte(std::uint8_t(character.code));
}

// Converts UTF-8 to Shift-JIS; nullopt when some character has no Shift-JIS form or the
// input is not valid UTF-8.
std::optional<std::string> TryUtf8ToShiftJis(std::string_view utf8);
// Converts a UTF-8 literal of the game's own text. The game's texts all have Shift-JIS
// forms, so a failure is a programming error and aborts.
std::string ShiftJis(std::string_view utf8);
// Converts Shift-JIS to UTF-8 for the desktop; bytes that form no character become U+FFFD.
std::string ShiftJisToUtf8(std::string_view shiftJis);
// The Unicode code point of one Shift-JIS character code (one byte, or lead × 256 + trail);
// nullopt when the code has no character.
std::optional<char32_t> ShiftJisCharToUnicode(std::uint16_t code);

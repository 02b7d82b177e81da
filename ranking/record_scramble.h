// The record file's text is stored scrambled, byte by byte, with a one-byte key, so that
// the ranking is not plain text to a casual reader. The same step scrambles and
// unscrambles.
#pragma once

#include <cstdint>
#include <span>

// The key every record file is written and read with; a file written with another key
// counts as foreign. 0x1F (the unit separator) is a control character that no record text
// holds: the header, digits, signs and delimiters are printable, names drop control
// characters before they are stored, and a Shift-JIS second byte is never below 0x40. It
// is also none of NUL, line feed, carriage return or 0x1A, which text-mode tools treat
// specially. Changing it makes every existing record file unreadable.
inline constexpr std::uint8_t kRecordKey = 0x1F;

// Exclusive-ors each byte with the key up to the text's terminating NUL. A byte equal to
// the key becomes NUL and so ends the text there. Never looks past the span.
void Scramble(std::span<std::uint8_t> text);

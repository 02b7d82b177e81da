/*
 * Turns the ranking into plain record text and reads it back. Reading a file's bytes first
 * unscrambles them in place, then checks the header and walks the fields from left to right,
 * storing each one as soon as its end is found. A text that breaks off early is therefore still
 * accepted, with the entries overwritten only as far as it reached.
 */
#include "ranking/record_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/shift_jis.h"
#include "ranking/ranking_name.h"
#include "ranking/record_scramble.h"

namespace {

constexpr std::size_t kNumberFieldLimit = 63;
constexpr int kFieldsPerRecord = 4;

// Where the field starting at `position` ends: at its delimiter or at the end of the text.
// A double-byte character is stepped over whole, so its second byte never ends a field; a
// lead byte before a byte that cannot be a second byte (such as the delimiter) is one byte.
std::size_t FieldEnd(std::string_view text, std::size_t position, char delimiter) {
  while (position < text.size() && text[position] != delimiter) {
    const std::optional<ShiftJisChar> character = NextShiftJisChar(text.substr(position));
    position += character ? character->length : 1;
  }
  return position;
}

void StoreField(RankingEntry& entry, int field, std::string_view bytes) {
  switch (field) {
    case 0: {
      std::string_view name = WholeCharacterPrefix(bytes, kRankingNameLimit);
      // Cleared first, so that a shorter name leaves no tail of the older one for FormatRecordText
      // to write out.
      std::memset(entry.name, 0, sizeof entry.name);
      std::memcpy(entry.name, name.data(), name.size());
      break;
    }
    case 1:
      entry.points = DecimalField(bytes);
      break;
    case 2:
      entry.clearSeconds = DecimalField(bytes);
      break;
    default:
      entry.accuracy = DecimalField(bytes);
      break;
  }
}

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string FormatRecordText(const RankingEntries& entries) {
  std::string text(kRecordHeader);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RankingEntry& entry = entries[i];
    if (i > 0) text += ':';
    text.append(entry.name, strnlen(entry.name, kRankingNameLimit));
    // Three 32-bit numbers take at most 11 characters each, so with three commas and the NUL 37 of
    // the 48 bytes suffice.
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, ",%d,%d,%d", int(entry.points), int(entry.clearSeconds),
                  int(entry.accuracy));
    text += numbers;
  }
  return text;
}

bool ParseRecordText(std::string_view text, RankingEntries& entries) {
  if (!text.starts_with(kRecordHeader)) return false;
  text.remove_prefix(kRecordHeader.size());
  std::size_t position = 0;
  for (std::size_t record = 0; record < entries.size(); ++record) {
    for (int field = 0; field < kFieldsPerRecord; ++field) {
      const bool lastField = field == kFieldsPerRecord - 1;
      const std::size_t end = FieldEnd(text, position, lastField ? ':' : ',');
      // Stored before the end is checked, so a last field without a delimiter counts: "A,5" after
      // the header sets name and points and leaves the rest.
      StoreField(entries[record], field, text.substr(position, end - position));
      if (end >= text.size()) return true;
      if (lastField && record + 1 == entries.size()) return true;
      position = end + 1;
      // A delimiter at the very end opens no field: after "A," the points keep their old value,
      // while the empty field in "A,,3" stores 0.
      if (position >= text.size()) return true;
    }
  }
  return true;
}

bool ParseRecordFileBytes(std::span<std::uint8_t> fileBytes, RankingEntries& entries) {
  Scramble(fileBytes);
  const char* text = reinterpret_cast<const char*>(fileBytes.data());
  return ParseRecordText(std::string_view(text, strnlen(text, fileBytes.size())), entries);
}

std::int32_t DecimalField(std::string_view field) {
  field = field.substr(0, std::min(field.size(), kNumberFieldLimit));
  std::size_t i = 0;
  while (i < field.size() && IsCSpace(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  // Counting stops one past the largest magnitude an int32 can take.
  constexpr std::int64_t kCap = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t magnitude = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    // The cap also keeps the next multiplication within 64 bits. It is one above the int32 maximum
    // so that "-2147483648" comes out exact, while "2147483648" is clamped to 2147483647.
    magnitude = std::min(magnitude * 10 + (field[i] - '0'), kCap);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

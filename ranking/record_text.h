// The ranking as text, before scrambling: "[record]" followed by five records
// "name,points,clearSeconds,accuracy" joined by ":" in rank order. Names are stored as
// they are, without quoting, so the reader steps over Shift-JIS double-byte characters
// as units and only the accuracy field ends a record.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ranking/ranking_entry.h"

inline constexpr std::string_view kRecordHeader = "[record]";

std::string FormatRecordText(const RankingEntries& entries);

// When the text starts with the header, stores what can be parsed of the records into
// entries (places that no record reaches keep their contents) and returns true; otherwise
// leaves entries unchanged and returns false. Reads nothing outside the view.
bool ParseRecordText(std::string_view text, RankingEntries& entries);

// The record file's bytes as read: unscrambles them in place up to the first NUL (or the
// end of the span) and parses the text as ParseRecordText does.
bool ParseRecordFileBytes(std::span<std::uint8_t> fileBytes, RankingEntries& entries);

// A number field: leading white space, an optional sign and decimal digits, anything after
// them ignored, 0 without digits; only the first 63 bytes count. Values beyond 32 bits
// stop at the nearest limit.
std::int32_t DecimalField(std::string_view field);

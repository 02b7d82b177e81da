// The messages the game scene types into its banner line: one style for all of them, and
// the texts of the events of play.
#pragma once

#include <cstdint>
#include <string>

class Game;

// Starts typing a message (Shift-JIS) in the game's banner, replacing the one shown.
void AnnounceOnBanner(Game& game, const std::string& text, std::uint32_t period = 30);

// The banner texts of play, as Shift-JIS.
std::string ReadyMessage();                      // the table is laid out
std::string StartMessage();                      // the first card turned
std::string HitMessage(std::int32_t cardsLeft);  // a pair taken, cards remain
std::string ClearedMessage();                    // the last pair taken
std::string MissMessage();                       // two cards that are no pair

// A miss is typed at half speed.
inline constexpr std::uint32_t kMissMessagePeriod = 60;

/*
 * Flips bytes in place until a NUL is found or made.
 */
#include "ranking/record_scramble.h"

void Scramble(std::span<std::uint8_t> text) {
  for (std::uint8_t& byte : text) {
    if (byte == 0) return;
    byte ^= kRecordKey;
    if (byte == 0) return;
  }
}

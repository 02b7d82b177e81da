// Prints the table a calendar second deals, as the game deals it: the slots (0 to 27, row
// by row) of each pair, one pair a line. The benchmark plays games with it.
//   tobimeku_deal_pairs <calendar second>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "cards/deck.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <calendar second>\n", argv[0]);
    return 2;
  }
  const auto order = DealOrder(std::strtoll(argv[1], nullptr, 10));
  std::map<std::int32_t, std::vector<int>> slotsByPair;
  for (int slot = 0; slot < int(order.size()); ++slot) {
    slotsByPair[PairKey(order[std::size_t(slot)])].push_back(slot);
  }
  for (const auto& [key, slots] : slotsByPair) {
    for (std::size_t i = 0; i < slots.size(); ++i) std::printf(i ? " %d" : "%d", slots[i]);
    std::printf("\n");
  }
  return 0;
}

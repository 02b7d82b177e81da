// Drives a whole program on the headless backend the way a player would: waits for the
// title's menu, clicks its buttons and plays a dealt table card by card. Shared by the
// title scene tests and the result tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "cards/deck.h"
#include "support/game_harness.h"

namespace title_driver {

// Runs the virtual clock 10 ms at a time until `done` holds; false if it never does
// within limitMs.
inline bool AdvanceUntil(const std::function<bool()>& done, std::uint32_t limitMs = 60000) {
  for (std::uint32_t waited = 0; waited <= limitMs; waited += 10) {
    if (done()) return true;
    headless::Advance(10);
  }
  return done();
}

inline bool InTitleMenu(const Game& game) {
  return game.sceneId == SceneTitle && game.sceneStep == 2 && !game.transition.IsRunning();
}

inline bool AtPlay(const Game& game) {
  return game.sceneId == SceneGame && game.sceneStep == 5 && !game.transition.IsRunning();
}

inline void ClickAt(std::int32_t x, std::int32_t y) {
  headless::PostClick(x, y);
  headless::Advance(10);
}

// A click in the middle of a registered button.
inline void ClickButton(Game& game, ButtonId id) {
  const Button& button = game.buttons.Record(id);
  ASSERT_TRUE(button.registered) << "button " << int(id);
  const Rect area = button.Area();
  ClickAt((area.left + area.right) / 2, (area.top + area.bottom) / 2);
}

// Starts the program and waits for the title's menu, its fade-in ended.
inline void StartToTitle(GameHarness& harness) {
  ASSERT_FALSE(harness.StartUp().has_value());
  ASSERT_TRUE(AdvanceUntil([&] { return InTitleMenu(harness.TheGame()); }));
}

// From the title's menu: the start button, the fade to black, the deal; waits for play.
inline void StartGameFromTitle(Game& game) {
  ClickButton(game, 'a');
  ASSERT_TRUE(AdvanceUntil([&] { return AtPlay(game); }));
}

inline void ClickCard(Game& game, std::int32_t id) {
  const Rect& rect = game.cardRects[id];
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The dealt cards, two by two as pairs.
inline std::vector<std::vector<std::int32_t>> PairsOnTable(const Game& game) {
  std::map<std::int32_t, std::vector<std::int32_t>> byKey;
  for (std::int32_t id : game.deck) byKey[PairKey(id)].push_back(id);
  std::vector<std::vector<std::int32_t>> pairs;
  for (auto& [key, ids] : byKey) pairs.push_back(ids);
  return pairs;
}

// Plays the dealt table to the end: `misses` attempts that miss first (a card of one pair
// with a card of the next), then every pair. The last pair is taken once the clock reads
// `clearSeconds` (0: as fast as the clicks go, well within the first second).
inline void PlayTable(Game& game, int misses, std::int32_t clearSeconds) {
  ASSERT_TRUE(AtPlay(game));
  const auto pairs = PairsOnTable(game);
  ASSERT_EQ(pairs.size(), 14u);
  for (int i = 0; i < misses; ++i) {
    ClickCard(game, pairs[i % 13][0]);
    ClickCard(game, pairs[i % 13 + 1][0]);
  }
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    ASSERT_EQ(pairs[p].size(), 2u);
    ClickCard(game, pairs[p][0]);
    if (p + 1 == pairs.size() && clearSeconds > 0) {
      ASSERT_TRUE(AdvanceUntil([&] { return game.clock.seconds == clearSeconds; },
                               std::uint32_t(clearSeconds) * 1000 + 2000));
    }
    ClickCard(game, pairs[p][1]);
  }
}

}  // namespace title_driver

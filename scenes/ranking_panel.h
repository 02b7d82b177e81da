// The ranking panel: the top five drawn over the current picture of the frame buffer, with
// an "ＯＫ" button that closes it. The title's ranking view and the result of a ranked game
// both show the table this way.
#pragma once

#include <cstdint>
#include <string_view>

#include "widgets/button.h"

class Game;

inline constexpr std::int32_t kRankingPanelWidth = 600;
inline constexpr std::int32_t kRankingPanelHeight = 400;
// The id of the panel's "ＯＫ" button (the character 'o').
inline constexpr ButtonId kRankingOkButton = 'o';

// Draws the panel with its top-left corner at (originX, originY) onto the frame buffer,
// heading (Shift-JIS) on top, row highlightRank (1 to 5; 0 for none) in red and without
// its name, which the caller fills in. Registers the "ＯＫ" button on the back buffer,
// makes the panel's picture the buttons' restore picture (backdrop), clears
// clickedButtonId and repaints the panel's rectangle. The caller then waits for
// clickedButtonId to become kRankingOkButton.
void ShowRankingPanel(Game& game, std::int32_t originX, std::int32_t originY,
                      std::string_view heading, int highlightRank);

// Where the name of row `rank` (1 to 5) starts in a panel at (originX, originY): the
// place the result's name field and the entered name take.
struct PanelPoint {
  std::int32_t x;
  std::int32_t y;
};
PanelPoint RankingNameOrigin(std::int32_t originX, std::int32_t originY, int rank);

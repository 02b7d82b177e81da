/*
 * Draws the five best results over the picture already in the frame buffer and puts the closing
 * button on them. ShowRankingPanel tints the area, then the helpers write the texts, setting the
 * surface's font before they measure or place anything. The panel, still without its button, is
 * copied to the backdrop and the back buffer; the button is added on the back buffer, and the
 * result returns to the frame buffer to be repainted. RankingNameOrigin tells callers where a name
 * left out by the panel belongs.
 */
#include "scenes/ranking_panel.h"

#include <array>
#include <cstring>
#include <string>

#include "base/shift_jis.h"
#include "game/game.h"

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
// Red is the low byte of a colour and blue the high one, so the tint 0x501010 below adds 0x50 to
// blue and 0x10 to red and green.
constexpr Colour kRed = 0x0000FF;
// Added twice over the scene: darkens it and turns it blue, so the white text stands out.
constexpr Colour kPanelTint = 0x501010;
constexpr Colour kOkBarTint = 0xFFFFFF;

constexpr std::int32_t kHeadingHeight = 36;
constexpr std::int32_t kColumnHeadHeight = 20;
constexpr std::int32_t kRowLabelHeight = 28;
constexpr std::int32_t kNameHeight = 22;
constexpr std::int32_t kNumberHeight = 28;
constexpr std::int32_t kOkHeight = 24;
constexpr std::int32_t kRowPitch = 50;

// Converted on the first call and then kept, because DrawRows alone asks for it up to twice a row.
const std::string& FaceName() {
  static const std::string face = ShiftJis("ＭＳ ゴシック");
  return face;
}

// The text with its shadow one pixel to the right and one down.
void PutShadowedText(Surface& surface, std::int32_t x, std::int32_t y, std::string_view text,
                     Colour colour, Colour shadow) {
  // The shadow goes first so that the text covers it where the two overlap.
  surface.PutSmoothText(x + 1, y + 1, text, shadow, kGlyphGray4);
  surface.PutSmoothText(x, y, text, colour, kGlyphGray4);
}

// Measures in the surface's current font, so MakeFont must come first. A text wider than its
// column overhangs on both sides: 60 pixels in a width of 53 start at (53 - 60) / 2 = -3.
void PutCentredText(Surface& surface, std::int32_t left, std::int32_t width, std::int32_t y,
                    std::string_view text, Colour colour, Colour shadow) {
  const std::int32_t textWidth = surface.MeasureText(text).cx;
  PutShadowedText(surface, left + (width - textWidth) / 2, y, text, colour, shadow);
}

// The text ends at `right`, while its shadow reaches one pixel further. As with centring, the
// current font decides the width.
void PutRightAlignedText(Surface& surface, std::int32_t right, std::int32_t y,
                         std::string_view text, Colour colour, Colour shadow) {
  const std::int32_t textWidth = surface.MeasureText(text).cx;
  PutShadowedText(surface, right - textWidth, y, text, colour, shadow);
}

struct ColumnHead {
  const char* text;  // UTF-8
  std::int32_t left;
  std::int32_t width;
};
// Positions count from the panel's left edge. DrawRows has its own right edges for the numbers
// (388, 493, 578), which lie just inside the last three columns here (ending at 390, 498, 582);
// move them together.
constexpr std::array<ColumnHead, 5> kColumnHeads = {{
    {"ランク", 35, 53},
    {"プレーヤ名", 102, 196},
    {"ポイント", 303, 87},
    {"クリア時間", 394, 104},
    {"正解率", 502, 80},
}};

// Indexed by place up to kRankingPlaces, so this list must have at least that many labels.
constexpr std::array<const char*, 5> kRowLabels = {"１位", "２位", "３位", "４位", "５位"};

// A number with its unit ("%d点" and the like).
std::string WithUnit(std::int32_t value, const char* unitUtf8) {
  return std::to_string(value) + ShiftJis(unitUtf8);
}

void DrawColumnHeads(Surface& surface, std::int32_t ox, std::int32_t oy) {
  surface.MakeFont(FaceName(), kColumnHeadHeight);
  for (const ColumnHead& head : kColumnHeads) {
    PutCentredText(surface, ox + head.left, head.width, oy + 75, ShiftJis(head.text), kRed, kWhite);
  }
}

// highlightRank counts from 1 while i counts from 0; a rank of 0 therefore matches no row.
void DrawRowLabels(Surface& surface, std::int32_t ox, std::int32_t oy, int highlightRank) {
  surface.MakeFont(FaceName(), kRowLabelHeight);
  for (int i = 0; i < kRankingPlaces; ++i) {
    const Colour colour = i + 1 == highlightRank ? kRed : kWhite;
    PutShadowedText(surface, ox + 30, oy + 100 + kRowPitch * i, ShiftJis(kRowLabels[i]), colour,
                    kBlack);
  }
}

void DrawSeparators(Surface& surface, std::int32_t ox, std::int32_t oy) {
  for (int i = 0; i < kRankingPlaces; ++i) {
    const std::int32_t y = oy + 140 + kRowPitch * i;
    surface.FrameBox(y, ox + 20, ox + 580, y, kWhite, 1);
  }
}

void DrawRows(Surface& surface, const RankingEntries& entries, std::int32_t ox, std::int32_t oy,
              int highlightRank) {
  for (int i = 0; i < kRankingPlaces; ++i) {
    const RankingEntry& entry = entries[static_cast<std::size_t>(i)];
    const bool highlighted = i + 1 == highlightRank;
    const Colour colour = highlighted ? kRed : kWhite;
    // The y the row's texts are set from: in the first row the name goes to 103 and the numbers to
    // 100, level with the row label.
    const std::int32_t baseline = oy + 101 + kRowPitch * i;
    // The highlighted row's name column stays empty for the name being entered.
    if (!highlighted) {
      surface.MakeFont(FaceName(), kNameHeight);
      // strnlen stops at the field's size, so a name that fills the whole field without a
      // terminating zero is still read within bounds.
      PutShadowedText(surface, ox + 100, baseline + 2,
                      std::string_view(entry.name, strnlen(entry.name, kRankingNameSize)), colour,
                      kBlack);
    }
    // Needed in every row, since the name above may have left the smaller font current.
    surface.MakeFont(FaceName(), kNumberHeight);
    PutRightAlignedText(surface, ox + 388, baseline - 1, WithUnit(entry.points, "点"), colour,
                        kBlack);
    PutRightAlignedText(surface, ox + 493, baseline - 1, WithUnit(entry.clearSeconds, "秒"), colour,
                        kBlack);
    PutRightAlignedText(surface, ox + 578, baseline - 1, WithUnit(entry.accuracy, "％"), colour,
                        kBlack);
  }
}

}  // namespace

// Must match the name position in DrawRows, which is 101 + 2 below the panel's top for the first
// row. Rank 3 gives originY + 103 + 100 = originY + 203.
PanelPoint RankingNameOrigin(std::int32_t originX, std::int32_t originY, int rank) {
  return {originX + 100, originY + 103 + kRowPitch * (rank - 1)};
}

void ShowRankingPanel(Game& game, std::int32_t originX, std::int32_t originY,
                      std::string_view heading, int highlightRank) {
  if (game.frameBuffer == nullptr) return;
  Surface& frame = *game.frameBuffer;
  const std::int32_t ox = originX;
  const std::int32_t oy = originY;

  // Tinting works on what is already there, so showing the panel again over itself would tint the
  // same area further; the caller needs a fresh picture first.
  frame.TintArea(ox, oy, kRankingPanelWidth, kRankingPanelHeight, kPanelTint);
  frame.TintArea(ox, oy, kRankingPanelWidth, kRankingPanelHeight, kPanelTint);

  frame.MakeFont(FaceName(), kHeadingHeight);
  PutCentredText(frame, ox, kRankingPanelWidth, oy + 20, heading, kRed, kWhite);
  DrawColumnHeads(frame, ox, oy);
  DrawRowLabels(frame, ox, oy, highlightRank);
  DrawSeparators(frame, ox, oy);
  DrawRows(frame, game.ranking.entries, ox, oy, highlightRank);

  // The light bar the "ＯＫ" button stands on; a touch anywhere on it presses the button.
  const Rect okBar{ox + 192, oy + 351, ox + 192 + 203, oy + 351 + 39};
  frame.TintArea(okBar.left, okBar.top, okBar.Width(), okBar.Height(), kOkBarTint);

  // The panel without its button is what the button is restored from.
  game.backdrop.Create(frame.Width(), frame.Height(), 24);
  game.backdrop.CopyFrom(frame);
  // The button is registered on the back buffer, so the panel has to be there before it.
  game.backBuffer.Blit(frame, ox, oy, kRankingPanelWidth, kRankingPanelHeight, ox, oy);

  game.backBuffer.MakeFont(FaceName(), kOkHeight);
  game.buttons.AddTextButton(kRankingOkButton, ShiftJis("ＯＫ"), &game.backBuffer, ox + 270,
                             oy + 358, /*outlined=*/true, /*shadow=*/true,
                             {0x0000FF, 0x8080FF, 0xFFFFFF, 0}, {0, 0, 0, 0});
  game.buttons.SetTouchArea(kRankingOkButton, okBar);
  // Drops any earlier click, so that the caller's wait for kRankingOkButton ends only on a click
  // made after this point.
  game.clickedButtonId = 0;

  // Brings the back buffer's panel area, with anything the button has drawn there, into the frame
  // buffer before the repaint.
  frame.Blit(game.backBuffer, ox, oy, kRankingPanelWidth, kRankingPanelHeight, ox, oy);
  platform::Invalidate(game.mainWindow,
                       Rect{ox, oy, ox + kRankingPanelWidth, oy + kRankingPanelHeight});
}

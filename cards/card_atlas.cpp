#include "cards/card_atlas.h"

#include <span>
#include <string>

#include "base/shift_jis.h"
#include "platform/files/host_paths.h"

namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kBlack = MakeColour(0, 0, 0);
constexpr Colour kRed = MakeColour(255, 0, 0);

// Regions of the parts image, by suit s: small signs are 14 × 13 at (14s, 0) upright and
// (14s, 55) upside down; pips are 20 × 22 at (20s, 13) upright and (20s, 33) upside down.
constexpr std::int32_t kSignWidth = 14;
constexpr std::int32_t kSignHeight = 13;
constexpr std::int32_t kSignUprightY = 0;
constexpr std::int32_t kSignTurnedY = 55;
constexpr std::int32_t kPipWidth = 20;
constexpr std::int32_t kPipHeight = 22;
constexpr std::int32_t kPipUprightY = 13;
constexpr std::int32_t kPipTurnedY = 33;

struct Pip {
  std::int32_t x;
  std::int32_t y;
  bool upright;  // the upright pip, or the one turned for the card's lower half
};

// Pips of ranks 1 to 10, offsets from the cell's top-left corner, drawn in this order so
// that later pips overwrite earlier ones where they overlap.
constexpr Pip kAce[] = {{28, 39, true}};
constexpr Pip kTwo[] = {{28, 8, true}, {28, 70, false}};
constexpr Pip kThree[] = {{28, 8, true}, {28, 39, true}, {28, 70, false}};
constexpr Pip kFour[] = {{13, 8, true}, {13, 70, false}, {43, 8, true}, {43, 70, false}};
constexpr Pip kFive[] = {
    {13, 8, true}, {13, 70, false}, {28, 39, true}, {43, 8, true}, {43, 70, false}};
constexpr Pip kSix[] = {{13, 8, true}, {13, 39, true}, {13, 70, false},
                        {43, 8, true}, {43, 39, true}, {43, 70, false}};
constexpr Pip kSeven[] = {{13, 5, true},  {13, 42, true},  {13, 77, false}, {43, 5, true},
                          {43, 42, true}, {43, 77, false}, {28, 21, true}};
constexpr Pip kEight[] = {{13, 5, true}, {13, 29, true}, {13, 53, false}, {13, 77, false},
                          {43, 5, true}, {43, 29, true}, {43, 53, false}, {43, 77, false}};
constexpr Pip kNine[] = {{12, 5, true},   {12, 25, true},  {12, 57, false},
                         {12, 77, false}, {43, 5, true},   {43, 25, true},
                         {43, 57, false}, {43, 77, false}, {28, 39, true}};
// The ten's last pip, (28, 70) upright, is copied keyed with white as the clear colour, so
// it sits between the pips drawn before it without cutting into them.
constexpr Pip kTen[] = {{12, 3, true},  {12, 51, false}, {12, 79, false},
                        {43, 3, true},  {43, 51, false}, {43, 79, false},
                        {28, 18, true}, {12, 33, true},  {43, 33, true}};
constexpr Pip kTenKeyedPip = {28, 70, true};

std::span<const Pip> PipsOf(std::int32_t rank) {
  switch (rank) {
    case 1:
      return kAce;
    case 2:
      return kTwo;
    case 3:
      return kThree;
    case 4:
      return kFour;
    case 5:
      return kFive;
    case 6:
      return kSix;
    case 7:
      return kSeven;
    case 8:
      return kEight;
    case 9:
      return kNine;
    case 10:
      return kTen;
    default:
      return {};  // the court cards have an empty centre
  }
}

const char* IndexText(std::int32_t rank) {
  static const char* const kTexts[] = {"",  "A", "2", "3",  "4", "5", "6",
                                       "7", "8", "9", "10", "J", "Q", "K"};
  return kTexts[rank];
}

Colour IndexColour(std::int32_t suit) { return suit >= 2 ? kRed : kBlack; }

const std::string& FaceName() {
  static const std::string name = ShiftJis("ＭＳ ゴシック");
  return name;
}

}  // namespace

bool CardAtlas::Build() {
  atlas.Create(kWidth, kHeight, 24);
  atlas.FillBox(0, 0, kWidth, kHeight, kWhite);
  atlas.MakeFont(FaceName(), 12);
  // Every upside-down index is placed by the height of "22", whatever its own text.
  const std::int32_t indexHeight = atlas.MeasureText("22").cy;
  parts.LoadPng(HostPath(".\\res\\card_parts.grk").c_str());
  cellWidth = kCellWidth;
  cellHeight = kCellHeight;

  for (std::int32_t cell = 0; cell < kColumns * kRows; ++cell) {
    const std::int32_t x0 = cellWidth * (cell % kColumns);
    const std::int32_t y0 = cellHeight * (cell / kColumns);
    if (cell < 52) {
      const std::int32_t suit = cell / 13;
      const std::int32_t rank = cell % 13 + 1;
      DrawPips(suit, rank, x0, y0);
      DrawCornerSigns(suit, x0, y0);
      DrawIndices(suit, rank, x0, y0, indexHeight);
    } else {
      DrawJoker(x0, y0);
    }
    atlas.FrameRect(Rect{x0, y0, x0 + cellWidth, y0 + cellHeight}, kBlack, 1);
  }
  return true;
}

Rect CardAtlas::FaceRect(std::int32_t suit, std::int32_t rank) const {
  std::int32_t cell = 0;
  if (suit >= 0 && suit < kJokerSuit && rank >= 1 && rank <= 13) {
    cell = 13 * suit + rank - 1;
  } else if (suit == kJokerSuit && (rank == 0 || rank == 1)) {
    cell = 52 + rank;
  } else {
    return Rect{};
  }
  const std::int32_t left = kCellWidth * (cell % kColumns);
  const std::int32_t top = kCellHeight * (cell / kColumns);
  return Rect{left, top, left + kCellWidth, top + kCellHeight};
}

void CardAtlas::DrawPips(std::int32_t suit, std::int32_t rank, std::int32_t x0, std::int32_t y0) {
  const std::int32_t sourceX = kPipWidth * suit;
  for (const Pip& pip : PipsOf(rank)) {
    atlas.Blit(parts, x0 + pip.x, y0 + pip.y, kPipWidth, kPipHeight, sourceX,
               pip.upright ? kPipUprightY : kPipTurnedY);
  }
  if (rank == 10) {
    atlas.BlitKeyed(parts, x0 + kTenKeyedPip.x, y0 + kTenKeyedPip.y, kPipWidth, kPipHeight, sourceX,
                    kPipUprightY, kWhite);
  }
}

void CardAtlas::DrawCornerSigns(std::int32_t suit, std::int32_t x0, std::int32_t y0) {
  const std::int32_t sourceX = kSignWidth * suit;
  atlas.Blit(parts, x0 + 1, y0 + 17, kSignWidth, kSignHeight, sourceX, kSignUprightY);
  atlas.Blit(parts, x0 + 61, y0 + 71, kSignWidth, kSignHeight, sourceX, kSignTurnedY);
}

// The upright index at the top left; the same text turned half round in the bottom right.
// Turned, the text is drawn about the start of its baseline and runs leftwards, so its
// position is the far corner of where it ends up.
void CardAtlas::DrawIndices(std::int32_t suit, std::int32_t rank, std::int32_t x0, std::int32_t y0,
                            std::int32_t indexHeight) {
  const char* text = IndexText(rank);
  const bool ten = rank == 10;
  const Colour colour = IndexColour(suit);
  atlas.glyphTransform = GlyphTransform::Identity();
  atlas.PutSmoothText(x0 + (ten ? 2 : 5), y0 + 5, text, colour, kGlyphGray4);
  atlas.glyphTransform = GlyphTransform::HalfTurn();
  atlas.PutSmoothText(x0 + (ten ? 75 : 72), y0 + 101 - 2 * indexHeight, text, colour, kGlyphGray4);
}

void CardAtlas::DrawJoker(std::int32_t x0, std::int32_t y0) {
  atlas.glyphTransform = GlyphTransform::Identity();
  atlas.MakeFont(FaceName(), 30);
  const TextSize size = atlas.MeasureText("J");
  atlas.PutSmoothText(x0 + (kCellWidth - size.cx) / 2, y0 + (kCellHeight - size.cy) / 2, "J",
                      kBlack, kGlyphGray4);
}

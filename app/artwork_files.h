// The nine artwork files the game draws with: where each lies, which loader reads it, and
// what size of picture the drawing code can use. The start-up check holds every file to
// this before the game starts, and the artwork tests hold the committed pictures to it.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/picture_probe.h"

struct ArtworkFile {
  const char* path;  // as the game names it, relative to the working directory
  const char* name;  // the file's name alone, as the start-up error lists it
  PictureFormat format;
  // The drawing code cuts the picture into columns × rows equal cells (integer division):
  // art beside its mask, the looks of a button below each other. A whole picture is one
  // cell.
  std::int32_t columns;
  std::int32_t rows;
  // Each cell is at least this large: the regions copied out of it lie inside.
  PictureSize minCell;
  // And at most this large: drawn where it is drawn, it stays on the screen and clear of
  // what is drawn next to it. Zero: no limit but the loaders' size bound.
  PictureSize maxCell;
};

inline constexpr PictureSize kNoLimit{0, 0};

// In the order the start-up check tests them, after the folder.
// clang-format off
inline constexpr std::array<ArtworkFile, 9> kArtworkFiles = {{
    // Four suits' pips 20 wide; the card back, 77×102, at (0, 170).
    {".\\res\\card_parts.grk", "card_parts.grk", PictureFormat::Png, 1, 1, {80, 272}, kNoLimit},
    // 24 frames of 80×60 stacked downward.
    {".\\res\\presents_logo.grk", "presents_logo.grk", PictureFormat::Png, 1, 1, {80, 1440},
     kNoLimit},
    // Drawn whole at (200, 190) of the 640×480 screen.
    {".\\res\\presents_name.grk", "presents_name.grk", PictureFormat::Png, 1, 1, {1, 1},
     {440, 290}},
    // Laid over the whole 800×600 table.
    {".\\res\\torvane_frame.grk", "torvane_frame.grk", PictureFormat::Png, 1, 1, {800, 600},
     {800, 600}},
    // The 640×480 title background, tiled under the table.
    {".\\res\\title_back.grk", "title_back.grk", PictureFormat::Jpeg, 1, 1, {640, 480},
     {640, 480}},
    // Buttons: art | mask, in three looks; at x 170, 100 pixels apart, the last at y 350.
    {".\\res\\title_end.grk", "title_end.grk", PictureFormat::Jpeg, 2, 3, {1, 1}, {470, 100}},
    // Art | mask at (112, 25), above the first button at y 150.
    {".\\res\\title_logo.grk", "title_logo.grk", PictureFormat::Png, 2, 1, {1, 1}, {528, 125}},
    {".\\res\\title_ranking.grk", "title_ranking.grk", PictureFormat::Jpeg, 2, 3, {1, 1},
     {470, 100}},
    {".\\res\\title_lumeri.grk", "title_lumeri.grk", PictureFormat::Jpeg, 2, 3, {1, 1},
     {470, 100}},
}};
// clang-format on

// Whether a picture of this size is one the drawing code can use for the file.
constexpr bool FitsArtworkFile(const ArtworkFile& file, PictureSize size) {
  const std::int32_t cellWidth = size.width / file.columns;
  const std::int32_t cellHeight = size.height / file.rows;
  const bool largeEnough = cellWidth >= file.minCell.width && cellHeight >= file.minCell.height;
  const bool smallEnough = (file.maxCell.width == 0 || cellWidth <= file.maxCell.width) &&
                           (file.maxCell.height == 0 || cellHeight <= file.maxCell.height);
  return largeEnough && smallEnough;
}

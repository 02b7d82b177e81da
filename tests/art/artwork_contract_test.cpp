// The artwork in res/ against what the game's drawing code relies on: the
// decoder each file is read with, sizes, the regions copied out of the pictures,
// the transparent colour of the table frame, the art|mask halves and the button
// grids. The pictures are decoded here with libpng and libjpeg directly.
#include <gtest/gtest.h>
#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/artwork_files.h"

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kKeyGreen{0, 255, 0};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes per pixel, top row first

  Rgb At(int x, int y) const {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

struct Rect {
  int x, y, w, h;
};

std::string ResPath(const std::string& name) {
  return std::string(TOBIMEKU_SOURCE_DIR) + "/res/" + name;
}

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(const std::string& path) { return File(std::fopen(path.c_str(), "rb"), &std::fclose); }

// What a PNG header says, besides the picture: the game's loader refuses
// pictures with palette transparency or grey plus alpha, and drops an alpha
// channel without compositing, so none of that may be in the artwork.
struct PngFile {
  bool ok = false;
  int colourType = -1;
  bool hasTransparencyChunk = false;
  Picture picture;
};

PngFile ReadPng(const std::string& path) {
  PngFile result;
  File file = Open(path);
  if (!file) return result;
  png_byte signature[8] = {};
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    return result;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return result;
  }
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    result.ok = false;
    return result;
  }
  png_init_io(png, file.get());
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  result.colourType = png_get_color_type(png, info);
  result.hasTransparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  Picture& picture = result.picture;
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    rows.push_back(&picture.rgb[static_cast<std::size_t>(y) * picture.width * 3]);
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  result.ok = true;
  return result;
}

struct JpegErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void LeaveJpeg(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->jump, 1);
}

// A three-component colour JPEG, as the game's loader is made for; anything
// else counts as a failed read.
bool ReadJpeg(const std::string& path, Picture& picture) {
  File file = Open(path);
  if (!file) return false;
  jpeg_decompress_struct info{};
  JpegErrorExit error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = LeaveJpeg;
  error.manager.output_message = [](j_common_ptr) {};
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &picture.rgb[static_cast<std::size_t>(info.output_scanline) * picture.width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

Picture LoadPng(const std::string& name) {
  PngFile file = ReadPng(ResPath(name));
  EXPECT_TRUE(file.ok) << name << " is not a readable PNG";
  return file.picture;
}

Picture LoadJpeg(const std::string& name) {
  Picture picture;
  EXPECT_TRUE(ReadJpeg(ResPath(name), picture)) << name << " is not a readable colour JPEG";
  return picture;
}

bool IsWhite(Rgb c) { return c == kWhite; }
bool IsNearWhite(Rgb c, int tolerance = 8) { return std::min({c.r, c.g, c.b}) >= 255 - tolerance; }
int Luminance(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }
bool IsBlackInk(Rgb c) { return std::max({c.r, c.g, c.b}) <= 80; }
bool IsRedInk(Rgb c) { return c.r >= 150 && c.g <= 90 && c.b <= 90; }

template <typename F>
void ForEachPixel(const Rect& r, F&& f) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    for (int x = r.x; x < r.x + r.w; ++x) f(x, y);
  }
}

// Mean absolute channel difference between two equally sized cells of a picture.
double MeanDifference(const Picture& p, const Rect& a, int bx, int by) {
  long long sum = 0;
  ForEachPixel(a, [&](int x, int y) {
    const Rgb u = p.At(x, y);
    const Rgb v = p.At(bx + (x - a.x), by + (y - a.y));
    sum += std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b);
  });
  return static_cast<double>(sum) / (3.0 * a.w * a.h);
}

// Pixels on the outermost ring of a rectangle.
template <typename F>
void ForEachBorderPixel(const Rect& r, F&& f) {
  ForEachPixel(r, [&](int x, int y) {
    if (x == r.x || y == r.y || x == r.x + r.w - 1 || y == r.y + r.h - 1) f(x, y);
  });
}

// ---------------------------------------------------------------------------
// Every file: decoder and size, against the table the start-up check uses.

TEST(ArtworkContract, EachFileDecodesWithItsLoaderAndHasItsSize) {
  for (const ArtworkFile& file : kArtworkFiles) {
    SCOPED_TRACE(file.name);
    Picture picture;
    if (file.format == PictureFormat::Png) {
      const PngFile png = ReadPng(ResPath(file.name));
      ASSERT_TRUE(png.ok) << "not a readable PNG";
      EXPECT_EQ(png.colourType & PNG_COLOR_MASK_ALPHA, 0) << "alpha would be dropped, not blended";
      EXPECT_FALSE(png.hasTransparencyChunk) << "the loader refuses a tRNS chunk";
      picture = png.picture;
    } else {
      EXPECT_FALSE(ReadPng(ResPath(file.name)).ok) << "read as JPEG, so must not be PNG";
      ASSERT_TRUE(ReadJpeg(ResPath(file.name), picture));
    }
    EXPECT_TRUE(FitsArtworkFile(file, {picture.width, picture.height}))
        << picture.width << "x" << picture.height;
    // The game cuts grids by integer division; ours divide evenly, so no cell takes a
    // stray column or row of its neighbour's art.
    EXPECT_EQ(picture.width % file.columns, 0);
    EXPECT_EQ(picture.height % file.rows, 0);
  }
}

// ---------------------------------------------------------------------------
// Card parts.

constexpr int kSuits = 4;

Rect SignUpright(int s) { return {14 * s, 0, 14, 13}; }
Rect SignTurned(int s) { return {14 * s, 55, 14, 13}; }
Rect PipUpright(int s) { return {20 * s, 13, 20, 22}; }
Rect PipTurned(int s) { return {20 * s, 33, 20, 22}; }
constexpr Rect kCardBack{0, 170, 77, 102};

TEST(ArtworkContract, CardPartsSignsAndPipsAreInkOfTheirSuitColour) {
  const Picture parts = LoadPng("card_parts.grk");
  ASSERT_GE(parts.height, 272);
  for (int s = 0; s < kSuits; ++s) {
    const bool red = s >= 2;
    for (const Rect& region : {SignUpright(s), SignTurned(s), PipUpright(s), PipTurned(s)}) {
      SCOPED_TRACE("suit " + std::to_string(s) + " region at (" + std::to_string(region.x) + ", " +
                   std::to_string(region.y) + ")");
      // The middle of the drawn shape: upright pips use their top 20 rows and
      // turned ones their bottom 20, the rows 33 and 34 being shared.
      const int cy = region.h == 22 ? (region.y == 13 ? region.y + 10 : region.y + 12)
                                    : region.y + region.h / 2;
      const Rgb centre = parts.At(region.x + region.w / 2, cy);
      EXPECT_TRUE(red ? IsRedInk(centre) : IsBlackInk(centre))
          << centre.r << "," << centre.g << "," << centre.b;
      int inked = 0;
      ForEachPixel(region, [&](int x, int y) { inked += !IsNearWhite(parts.At(x, y), 40); });
      EXPECT_GT(inked, region.w * region.h / 4) << "the shape is too small to read";
    }
  }
}

TEST(ArtworkContract, CardPartsRowsSharedByBothPipRegionsStayWhite) {
  // A copy of either pip region takes these rows along: ink there would show
  // as a sliver of the other pip.
  const Picture parts = LoadPng("card_parts.grk");
  ASSERT_GE(parts.height, 35);
  ForEachPixel({0, 33, 20 * kSuits, 2}, [&](int x, int y) {
    EXPECT_TRUE(IsWhite(parts.At(x, y))) << "at " << x << "," << y;
  });
}

TEST(ArtworkContract, CardPartsPipsHaveNoWhiteInside) {
  // The ten's last pip is copied with white as the transparent colour: a pure
  // white pixel inside a pip would become a hole. Pure white may only be the
  // background, reachable from the region's edge through white pixels.
  const Picture parts = LoadPng("card_parts.grk");
  for (int s = 0; s < kSuits; ++s) {
    SCOPED_TRACE("suit " + std::to_string(s));
    const Rect r = PipUpright(s);
    std::vector<char> reached(r.w * r.h, 0);
    std::vector<std::pair<int, int>> todo;
    auto visit = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= r.w || y >= r.h || reached[y * r.w + x]) return;
      if (!IsWhite(parts.At(r.x + x, r.y + y))) return;
      reached[y * r.w + x] = 1;
      todo.emplace_back(x, y);
    };
    ForEachBorderPixel({0, 0, r.w, r.h}, visit);
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      visit(x + 1, y);
      visit(x - 1, y);
      visit(x, y + 1);
      visit(x, y - 1);
    }
    ForEachPixel({0, 0, r.w, r.h}, [&](int x, int y) {
      EXPECT_FALSE(IsWhite(parts.At(r.x + x, r.y + y)) && !reached[y * r.w + x])
          << "enclosed white at " << r.x + x << "," << r.y + y;
    });
  }
}

TEST(ArtworkContract, CardPartsBackIsAPictureWithAVisibleEdge) {
  const Picture parts = LoadPng("card_parts.grk");
  ASSERT_GE(parts.height, kCardBack.y + kCardBack.h);
  int nearWhite = 0;
  int minLuminance = 255, maxLuminance = 0;
  ForEachPixel(kCardBack, [&](int x, int y) {
    const Rgb c = parts.At(x, y);
    nearWhite += IsNearWhite(c, 24);
    minLuminance = std::min(minLuminance, Luminance(c));
    maxLuminance = std::max(maxLuminance, Luminance(c));
  });
  EXPECT_LT(nearWhite, kCardBack.w * kCardBack.h / 4) << "the back is mostly blank";
  EXPECT_GT(maxLuminance - minLuminance, 100) << "the back has no design";
  // Like the faces' black frame, the back's outline separates it from the felt.
  ForEachBorderPixel(kCardBack, [&](int x, int y) {
    EXPECT_LT(Luminance(parts.At(x, y)), 96) << "edge at " << x << "," << y;
  });
}

// ---------------------------------------------------------------------------
// Table frame.

const Rect kPlayingArea{18, 24, 588 + 77 - 18, 402 + 102 - 24};  // all cards and the gaps

struct TextBox {
  const char* what;
  Rect rect;
};

const TextBox kTextBoxes[] = {
    {"tries", {689, 94, 104, 45}},         {"misses", {689, 204, 104, 45}},
    {"accuracy", {689, 314, 104, 45}},     {"cards left", {689, 423, 104, 45}},
    {"message strip", {32, 547, 527, 28}}, {"clock", {697, 547, 69, 28}},
};

TEST(ArtworkContract, FrameIsTransparentOverThePlayingArea) {
  const Picture frame = LoadPng("torvane_frame.grk");
  ASSERT_EQ(frame.width, 800);
  int wrong = 0;
  ForEachPixel(kPlayingArea, [&](int x, int y) { wrong += !(frame.At(x, y) == kKeyGreen); });
  EXPECT_EQ(wrong, 0) << "pixels of the playing area that hide the felt";
  // The frame closes the table: its outer edge is wood, not felt.
  ForEachBorderPixel({0, 0, 800, 600}, [&](int x, int y) {
    EXPECT_FALSE(frame.At(x, y) == kKeyGreen) << "at " << x << "," << y;
  });
}

TEST(ArtworkContract, FrameBoxesAreLightPlatesForBlackText) {
  const Picture frame = LoadPng("torvane_frame.grk");
  ASSERT_EQ(frame.width, 800);
  for (const TextBox& box : kTextBoxes) {
    SCOPED_TRACE(box.what);
    int dark = 0, key = 0;
    ForEachPixel(box.rect, [&](int x, int y) {
      dark += Luminance(frame.At(x, y)) < 170;
      key += frame.At(x, y) == kKeyGreen;
    });
    EXPECT_EQ(key, 0);
    EXPECT_EQ(dark, 0);
  }
}

// ---------------------------------------------------------------------------
// Title pictures.

TEST(ArtworkContract, TitleBackgroundTilesWithoutASeam) {
  // Tiled under the 800x600 table, its right edge meets its left and its
  // bottom its top. Across the seam it may change no more than between
  // neighbouring columns or rows anywhere else.
  const Picture back = LoadJpeg("title_back.grk");
  ASSERT_EQ(back.width, 640);
  ASSERT_EQ(back.height, 480);
  auto columnStep = [&](int a, int b) { return MeanDifference(back, {a, 0, 1, 480}, b, 0); };
  auto rowStep = [&](int a, int b) { return MeanDifference(back, {0, a, 640, 1}, 0, b); };
  double columns = 0, rows = 0;
  for (int x = 0; x + 1 < 640; ++x) columns += columnStep(x, x + 1);
  for (int y = 0; y + 1 < 480; ++y) rows += rowStep(y, y + 1);
  columns /= 639;
  rows /= 479;
  EXPECT_LE(columnStep(639, 0), 1.5 * columns + 1);
  EXPECT_LE(rowStep(479, 0), 1.5 * rows + 1);
}

// A mask is grey: the same value in all three channels (within JPEG's noise).
void ExpectMaskIsGrey(const Picture& p, const Rect& mask, int tolerance) {
  int coloured = 0;
  ForEachPixel(mask, [&](int x, int y) {
    const Rgb c = p.At(x, y);
    coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > tolerance;
  });
  EXPECT_EQ(coloured, 0) << "mask pixels that are not grey";
}

TEST(ArtworkContract, TitleLogoMaskShowsTheArtAndFadesToTheBackgroundAtItsEdges) {
  const Picture logo = LoadPng("title_logo.grk");
  const int w = logo.width / 2;
  ASSERT_GT(w, 0);
  const Rect mask{w, 0, w, logo.height};
  ExpectMaskIsGrey(logo, mask, 0);
  int opaque = 0;
  ForEachPixel(mask, [&](int x, int y) { opaque += logo.At(x, y).r == 0; });
  EXPECT_GT(opaque, w * logo.height / 5) << "too little of the art shows";
  ForEachBorderPixel(mask, [&](int x, int y) {
    EXPECT_EQ(logo.At(x, y).r, 255) << "the logo's rectangle would show at " << x << "," << y;
  });
}

class TitleButton : public ::testing::TestWithParam<const char*> {};

TEST_P(TitleButton, MasksAreCleanAndTheThreeLooksDiffer) {
  const Picture button = LoadJpeg(GetParam());
  const int w = button.width / 2, h = button.height / 3;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  for (int look = 0; look < 3; ++look) {
    SCOPED_TRACE("look " + std::to_string(look));
    const Rect mask{w, look * h, w, h};
    ExpectMaskIsGrey(button, mask, 6);
    // JPEG noise must not lift the edge of the cell off white (a halo) nor the
    // middle of the button off black (a see-through button).
    ForEachBorderPixel(mask, [&](int x, int y) {
      EXPECT_GE(button.At(x, y).r, 240) << "halo at " << x << "," << y;
    });
    EXPECT_LE(button.At(w + w / 2, look * h + h / 2).r, 12);
  }
  // Where the button shows, hover and pressed each look clearly different.
  const Rect normal{0, 0, w, h};
  EXPECT_GT(MeanDifference(button, normal, 0, h), 8) << "normal and hover";
  EXPECT_GT(MeanDifference(button, normal, 0, 2 * h), 8) << "normal and pressed";
  EXPECT_GT(MeanDifference(button, {0, h, w, h}, 0, 2 * h), 8) << "hover and pressed";
}

INSTANTIATE_TEST_SUITE_P(ArtworkContract, TitleButton,
                         ::testing::Values("title_lumeri.grk", "title_ranking.grk",
                                           "title_end.grk"));

// ---------------------------------------------------------------------------
// Presents screen.

TEST(ArtworkContract, PresentsLogoIsAnAnimationOnWhiteThatComesToRest) {
  const Picture strip = LoadPng("presents_logo.grk");
  constexpr int kFrames = 24, kW = 80, kH = 60;
  ASSERT_GE(strip.width, kW);
  ASSERT_GE(strip.height, kFrames * kH);
  for (int k = 0; k < kFrames; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    // The screen is white: each frame's corners are too, so the frame's
    // rectangle never shows as a box.
    for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}}) {
      EXPECT_TRUE(IsWhite(strip.At(x, k * kH + y)));
    }
  }
  const Rect last{0, (kFrames - 1) * kH, kW, kH};
  EXPECT_EQ(MeanDifference(strip, last, 0, (kFrames - 2) * kH), 0) << "the end is not still";
  EXPECT_GT(MeanDifference(strip, last, 0, 0), 4) << "nothing moves";
  int inked = 0;
  ForEachPixel(last, [&](int x, int y) { inked += !IsNearWhite(strip.At(x, y), 40); });
  EXPECT_GT(inked, kW * kH / 10) << "the last frame is nearly empty";
}

TEST(ArtworkContract, PresentsNameIsDarkTextOnTheWhiteScreen) {
  const Picture name = LoadPng("presents_name.grk");
  ASSERT_GT(name.width, 0);
  ForEachBorderPixel({0, 0, name.width, name.height}, [&](int x, int y) {
    EXPECT_TRUE(IsWhite(name.At(x, y))) << "at " << x << "," << y;
  });
  int dark = 0;
  ForEachPixel({0, 0, name.width, name.height},
               [&](int x, int y) { dark += Luminance(name.At(x, y)) < 100; });
  EXPECT_GT(dark, 200) << "no legible name";
}

// ---------------------------------------------------------------------------
// Application icon.

TEST(ArtworkContract, IconsAreSquarePngsOfTheirSize) {
  const struct {
    const char* name;
    int size;
  } icons[] = {{"tobimeku.png", 128}, {"tobimeku-32.png", 32}, {"tobimeku-16.png", 16}};
  for (const auto& icon : icons) {
    SCOPED_TRACE(icon.name);
    const PngFile png = ReadPng(ResPath(icon.name));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.picture.width, icon.size);
    EXPECT_EQ(png.picture.height, icon.size);
  }
}

}  // namespace

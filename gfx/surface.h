// Surface: the one image type of the game. A 24-bit picture in memory, bytes blue, green,
// red, rows stored bottom-up with each row padded to a multiple of 4 bytes, and every
// coordinate measured from the top-left pixel. Scenes, artwork, the card atlas and the
// frame buffer the window paints are all Surfaces; every drawing operation of the game is
// an operation of the Surface it draws into.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "gfx/glyph_transform.h"

class Font;
class PolygonRegion;

// The picture's description, laid out as the classic 40-byte bitmap info header so that
// the values a reader of the header sees (size, bit count, image size) are the familiar
// ones. biHeight is positive: rows are stored bottom-up.
struct BitmapHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapHeader) == 40);

inline constexpr std::uint32_t kBitmapRgb = 0;        // plain pixels (24 bits)
inline constexpr std::uint32_t kBitmapBitFields = 3;  // pixels described by colour masks

// Glyph bitmap formats of the antialiased text and their coverage levels.
inline constexpr int kGlyphGray2 = 4;  // 4 levels
inline constexpr int kGlyphGray4 = 5;  // 16 levels, the one the game uses
inline constexpr int kGlyphGray8 = 6;  // 64 levels

class Surface {
 public:
  Surface();
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Creation and destruction -------------------------------------------------------------

  // (Re)creates the pixel memory, all zero (black). The current font, the fonts made and
  // the glyph transform survive a re-creation. True when the Surface has pixels afterwards.
  bool Create(std::int32_t width, std::int32_t height, std::int32_t bitCount);
  // Releases the pixel memory, if any.
  void DestroyBitmap();

  std::int32_t Width() const { return header.biWidth; }
  std::int32_t Height() const { return header.biHeight; }
  std::int32_t BitCount() const { return header.biBitCount; }
  std::int32_t BytesPerPixel() const { return bytesPerPixel; }
  std::int32_t Stride() const { return stride; }
  std::uint8_t* Pixels() { return pixels; }
  const std::uint8_t* Pixels() const { return pixels; }
  // True while the Surface holds a picture (the stand-in for a bitmap handle).
  bool Bitmap() const { return pixels != nullptr; }
  const BitmapHeader& Header() const { return header; }
  const std::uint32_t* ColourMasks() const { return colourMasks; }

  // Byte address of pixel (x, y), y counted from the top. No bounds check.
  std::uint8_t* PixelAddress(std::int32_t x, std::int32_t y) {
    return pixels + x * bytesPerPixel + (header.biHeight - 1 - y) * stride;
  }
  const std::uint8_t* PixelAddress(std::int32_t x, std::int32_t y) const {
    return pixels + x * bytesPerPixel + (header.biHeight - 1 - y) * stride;
  }

  // Fonts -----------------------------------------------------------------------------------

  // Makes a font the current one without taking ownership; null is refused (false) and
  // leaves the current font unchanged.
  bool UseFont(Font* font);
  Font* CurrentFont() const { return currentFont; }
  // Makes the font of this face (Shift-JIS name) and character height current, reusing
  // one this Surface made before. False when it cannot be made; the current font stays.
  bool MakeFont(std::string_view faceName, std::int32_t pixelHeight);
  // How many fonts this Surface has made and owns.
  std::size_t MadeFontCount() const { return madeFonts.size(); }

  // Image loading (game paths, UTF-8 on Windows: platform/files/host_paths.h; the caller
  // maps Windows-style names) -------------------------------------------------------------

  bool LoadPng(const char* path);
  bool LoadJpeg(const char* path);

  // Copies, keys, masks, fills and tints ------------------------------------------------------
  // Every operation clips through the one routine in gfx/clip.h: what would lie outside a
  // Surface is neither read nor written, and a Surface without pixels is left alone.

  void CopyFrom(const Surface& source);
  void Blit(const Surface& source, std::int32_t dx, std::int32_t dy, std::int32_t width,
            std::int32_t height, std::int32_t sx, std::int32_t sy);
  void BlitKeyed(const Surface& source, std::int32_t dx, std::int32_t dy, std::int32_t width,
                 std::int32_t height, std::int32_t sx, std::int32_t sy, Colour key);
  void BlendMasked(const Surface& source, const Surface& mask, std::int32_t dx, std::int32_t dy,
                   std::int32_t width, std::int32_t height, std::int32_t sx, std::int32_t sy,
                   std::int32_t mx, std::int32_t my);
  void FillBox(std::int32_t top, std::int32_t left, std::int32_t right, std::int32_t bottom,
               Colour colour);
  void FrameRect(const Rect& rect, Colour colour, std::int32_t thickness);
  void FrameBox(std::int32_t top, std::int32_t left, std::int32_t right, std::int32_t bottom,
                Colour colour, std::int32_t thickness);
  void TintRect(const Rect& rect, Colour tint);
  void TintArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                Colour tint);

  // Stand-ins for the region and stretch drawing of the transitions: copy or fill only the
  // pixels whose centres lie inside the region (winding rule), and stretch a whole source
  // into a rectangle by nearest-neighbour sampling.
  void CopyThroughRegion(const Surface& source, const PolygonRegion& region);
  void FillRegion(const PolygonRegion& region, Colour colour);
  void StretchFrom(const Surface& source, const Rect& destination);

  // Text (Shift-JIS) -------------------------------------------------------------------------

  TextSize MeasureText(std::string_view text) const;
  TextSize MeasureTextPrefix(std::string_view text, std::size_t byteCount) const;
  void PutText(std::int32_t x, std::int32_t y, std::string_view text, Colour colour);
  void PutOutlinedText(std::int32_t x, std::int32_t y, std::string_view text, Colour colour,
                       Colour outline, std::int32_t radius);
  void PutSmoothText(std::int32_t x, std::int32_t y, std::string_view text, Colour colour,
                     std::int32_t glyphFormat);
  void PutOutlinedSmoothText(std::int32_t x, std::int32_t y, std::string_view text, Colour outline,
                             Colour colour, std::int32_t radius, std::int32_t glyphFormat);

  // Whole-picture blends of the fades ---------------------------------------------------------

  void CopyFaded(const Surface& source, std::int32_t level);
  void CopyBlended(const Surface& from, const Surface& to, std::int32_t level);
  void CopyBlendedMmx(const Surface& from, const Surface& to, std::int32_t level);

  // Read and written directly by its users (the card atlas turns its indices upside down).
  GlyphTransform glyphTransform{};

 private:
  BitmapHeader header{};
  std::uint32_t colourMasks[3] = {0, 0, 0};  // red, green, blue bit-field masks
  std::unique_ptr<std::uint8_t[]> pixelMemory;
  std::uint8_t* pixels = nullptr;
  std::int32_t stride = 0;
  std::int32_t bytesPerPixel = 0;
  Font* currentFont = nullptr;
  std::vector<std::unique_ptr<Font>> madeFonts;
};

/*
 * Manages a Surface's pixel memory and its choice of font. Create describes the picture in the
 * header, stride and masks before it allocates, so after a failure those still hold the requested
 * values and only a null pixels tells that there is no picture. The current font is a plain
 * pointer, either to a caller's font, which must outlive its use here, or to one owned by
 * madeFonts.
 */
#include "gfx/surface.h"

#include <limits>
#include <new>

#include "gfx/font.h"

Surface::Surface() = default;

Surface::~Surface() {
  madeFonts.clear();
  DestroyBitmap();
}

bool Surface::Create(std::int32_t width, std::int32_t height, std::int32_t bitCount) {
  // The old picture goes first, so a failed call leaves none.
  DestroyBitmap();

  header = BitmapHeader{};
  header.biSize = sizeof(BitmapHeader);
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = static_cast<std::uint16_t>(bitCount);
  header.biCompression = bitCount == 24 ? kBitmapRgb : kBitmapBitFields;
  // Rounded up to whole bytes: 15 bits take 2.
  bytesPerPixel = (bitCount + 7) / 8;
  // Computed in 64 bits so that an absurd size is refused instead of wrapping.
  const std::int64_t rowBytes = (std::int64_t(width) * bytesPerPixel + 3) / 4 * 4;
  const std::int64_t imageBytes = rowBytes * height;
  stride = static_cast<std::int32_t>(rowBytes);
  header.biSizeImage = static_cast<std::uint32_t>(imageBytes);

  colourMasks[0] = colourMasks[1] = colourMasks[2] = 0;
  if (bitCount == 16) {
    colourMasks[0] = 0x7C00;
    colourMasks[1] = 0x03E0;
    colourMasks[2] = 0x001F;
  } else if (bitCount == 32) {
    colourMasks[0] = 0x00FF0000;
    colourMasks[1] = 0x0000FF00;
    colourMasks[2] = 0x000000FF;
  }

  if (width <= 0 || height <= 0 || bitCount <= 0 ||
      imageBytes > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  // The trailing parentheses zero the pixels; nothrow turns a failed allocation into null,
  // reported as false.
  pixelMemory.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(imageBytes)]());
  pixels = pixelMemory.get();
  return pixels != nullptr;
}

void Surface::DestroyBitmap() {
  pixelMemory.reset();
  pixels = nullptr;
}

bool Surface::UseFont(Font* font) {
  if (font == nullptr) return false;
  currentFont = font;
  return true;
}

bool Surface::MakeFont(std::string_view faceName, std::int32_t pixelHeight) {
  for (const std::unique_ptr<Font>& made : madeFonts) {
    if (made->FaceName() == faceName && made->PixelHeight() == pixelHeight) {
      currentFont = made.get();
      return true;
    }
  }
  std::unique_ptr<Font> font = Font::Create(faceName, pixelHeight);
  if (!font) return false;
  // Taken before the move empties font. The vector holds pointers, so its growth never moves a
  // Font and currentFont stays valid.
  currentFont = font.get();
  madeFonts.push_back(std::move(font));
  return true;
}

// Rectangle copies and the colour-keyed copy.
#include <cstring>

#include "gfx/pixel_access.h"
#include "gfx/surface.h"

void Surface::CopyFrom(const Surface& source) {
  Blit(source, 0, 0, source.Width(), source.Height(), 0, 0);
}

// Clips to both pictures. The rows are copied with memmove in an order that also makes an
// overlapping copy within one Surface come out right, as a block transfer would.
void Surface::Blit(const Surface& source, std::int32_t dx, std::int32_t dy, std::int32_t width,
                   std::int32_t height, std::int32_t sx, std::int32_t sy) {
  if (!Bitmap() || !source.Bitmap() || source.BytesPerPixel() != bytesPerPixel) return;
  BlockPlacement places[] = {PlaceIn(*this, dx, dy), PlaceIn(source, sx, sy)};
  const ClippedBlock block = ClipBlock(width, height, places);
  if (block.IsEmpty()) return;
  const BlockPlacement& to = places[0];
  const BlockPlacement& from = places[1];
  const std::size_t rowBytes = std::size_t(block.width) * bytesPerPixel;
  // Copying a block downwards within one picture must start with its lowest row.
  const bool upwards = &source == this && to.y > from.y;
  for (std::int32_t i = 0; i < block.height; ++i) {
    const std::int32_t row = upwards ? block.height - 1 - i : i;
    std::memmove(PixelAddress(to.x, to.y + row), source.PixelAddress(from.x, from.y + row),
                 rowBytes);
  }
}

// Clips to both pictures. A source pixel whose three bytes equal the key's is skipped.
void Surface::BlitKeyed(const Surface& source, std::int32_t dx, std::int32_t dy, std::int32_t width,
                        std::int32_t height, std::int32_t sx, std::int32_t sy, Colour key) {
  if (!HasPixels24(*this) || !HasPixels24(source)) return;
  BlockPlacement places[] = {PlaceIn(*this, dx, dy), PlaceIn(source, sx, sy)};
  const ClippedBlock block = ClipBlock(width, height, places);
  if (block.IsEmpty()) return;
  const PixelBytes keyBytes = BytesOf(key);
  for (std::int32_t i = 0; i < block.height; ++i) {
    std::uint8_t* out = PixelAddress(places[0].x, places[0].y + i);
    const std::uint8_t* in = source.PixelAddress(places[1].x, places[1].y + i);
    for (std::int32_t j = 0; j < block.width; ++j, out += 3, in += 3) {
      if (in[0] == keyBytes.blue && in[1] == keyBytes.green && in[2] == keyBytes.red) continue;
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
}

// Clips to all three pictures. Each byte becomes ((255 - m) * S + m * D) / 255, m being
// the blue byte of the mask pixel.
void Surface::BlendMasked(const Surface& source, const Surface& mask, std::int32_t dx,
                          std::int32_t dy, std::int32_t width, std::int32_t height, std::int32_t sx,
                          std::int32_t sy, std::int32_t mx, std::int32_t my) {
  if (!HasPixels24(*this) || !HasPixels24(source) || !HasPixels24(mask)) return;
  BlockPlacement places[] = {PlaceIn(*this, dx, dy), PlaceIn(source, sx, sy),
                             PlaceIn(mask, mx, my)};
  const ClippedBlock block = ClipBlock(width, height, places);
  if (block.IsEmpty()) return;
  for (std::int32_t i = 0; i < block.height; ++i) {
    std::uint8_t* out = PixelAddress(places[0].x, places[0].y + i);
    const std::uint8_t* in = source.PixelAddress(places[1].x, places[1].y + i);
    const std::uint8_t* weight = mask.PixelAddress(places[2].x, places[2].y + i);
    for (std::int32_t j = 0; j < block.width; ++j, out += 3, in += 3, weight += 3) {
      const unsigned m = weight[0];
      for (int b = 0; b < 3; ++b) out[b] = std::uint8_t(((255 - m) * in[b] + m * out[b]) / 255);
    }
  }
}

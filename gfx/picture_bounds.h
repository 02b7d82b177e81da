// The largest picture the loaders accept. A file's header may claim a picture of any size
// (a PNG up to 2^31 − 1 pixels on a side, a JPEG up to 65500), and the decoders set aside
// memory for the claim before they read a single pixel: a 156-byte PNG can ask for 2 GB
// of zeroed rows, a 1 KB progressive JPEG for gigabytes of coefficients. The game's
// artwork is small (the largest pictures, the 800×600 table frame and the 80×1440 strip of
// logo frames, are under half a megapixel), so the bound keeps a margin of thirty times
// over the largest and still refuses such claims before any pixel memory is set aside.
#pragma once

#include <cstdint>

// Neither side may be longer, so that per-row tables stay small whatever the other side.
inline constexpr std::uint32_t kMaxPictureSide = 8192;
// Width × height may be no more: 48 MiB of 24-bit pixels.
inline constexpr std::uint64_t kMaxPicturePixels = 16u * 1024 * 1024;
// Memory the JPEG decoder may use for one picture. A progressive file keeps every
// coefficient of the picture until its last scan: 2 bytes per sample, 6 bytes per pixel
// of three full-resolution components, 96 MiB at the pixel bound; twice that leaves room
// for the decoder's other tables.
inline constexpr long kMaxJpegDecoderMemory = 192L * 1024 * 1024;

// Whether a picture of this size is one the loaders accept (empty pictures are not).
constexpr bool WithinPictureBounds(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

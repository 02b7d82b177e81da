// Reading an artwork file only as far as its header: what LoadPng or LoadJpeg would make
// of it, without decoding its pixels. The start-up check uses it to refuse broken
// artwork before the game draws with it.
#pragma once

#include <cstdint>
#include <optional>

// The two kinds of picture file the game reads, each by its own loader.
enum class PictureFormat { Png, Jpeg };

struct PictureSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend constexpr bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The size of the picture LoadPng would load from the file, read from its signature and
// header chunks with the same checks LoadPng makes before it creates the picture
// (colour type, bit depth, size bound). Nullopt when LoadPng would refuse the file there.
// A file whose pixel data is damaged further on passes: that is only found by decoding.
std::optional<PictureSize> ProbePng(const char* path);
// The same for LoadJpeg, read up to the end of the JPEG header (frame and scan headers).
std::optional<PictureSize> ProbeJpeg(const char* path);

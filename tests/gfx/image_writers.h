// Writers of PNG and JPEG test pictures with libpng and libjpeg themselves, so that the
// loader tests (and the fuzzing seeds) cover every colour type and bit depth without
// binary fixtures.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace test_images {

using Bytes = std::vector<std::uint8_t>;

// A PNG to write: samples as numbers (one per channel, row by row, left to right), packed
// by the writer at the given bit depth.
struct PngPicture {
  int width = 0;
  int height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<std::uint16_t> samples;
  std::vector<png_color> palette;       // for PNG_COLOR_TYPE_PALETTE
  std::vector<std::uint8_t> trnsAlpha;  // palette transparency; or one entry for a tRNS
                                        // colour of grey/RGB pictures (its first sample)
  bool interlaced = false;
};

inline int ChannelsOf(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      return 1;
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    default:
      return 4;
  }
}

inline Bytes EncodePng(const PngPicture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = ChannelsOf(picture.colourType);
  const std::size_t rowBytes = (std::size_t(picture.width) * channels * picture.bitDepth + 7) / 8;
  std::vector<Bytes> rows(picture.height, Bytes(rowBytes, 0));
  for (int y = 0; y < picture.height; ++y) {
    for (int i = 0; i < picture.width * channels; ++i) {
      const std::uint16_t sample = picture.samples[std::size_t(y) * picture.width * channels + i];
      Bytes& row = rows[y];
      if (picture.bitDepth == 16) {
        row[2 * i] = std::uint8_t(sample >> 8);
        row[2 * i + 1] = std::uint8_t(sample);
      } else if (picture.bitDepth == 8) {
        row[i] = std::uint8_t(sample);
      } else {
        const int bit = i * picture.bitDepth;
        row[bit / 8] |= std::uint8_t(sample << (8 - picture.bitDepth - bit % 8));
      }
    }
  }
  std::vector<png_bytep> rowPointers;
  for (Bytes& row : rows) rowPointers.push_back(row.data());
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("test PNG could not be written");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
               picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
  }
  png_color_16 trnsColour{};
  if (!picture.trnsAlpha.empty()) {
    if (picture.colourType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, picture.trnsAlpha.data(), int(picture.trnsAlpha.size()), nullptr);
    } else {
      trnsColour.gray = trnsColour.red = picture.samples[0];
      trnsColour.green = picture.samples[picture.colourType == PNG_COLOR_TYPE_RGB ? 1 : 0];
      trnsColour.blue = picture.samples[picture.colourType == PNG_COLOR_TYPE_RGB ? 2 : 0];
      png_set_tRNS(png, info, nullptr, 0, &trnsColour);
    }
  }
  png_write_info(png, info);
  png_write_image(png, rowPointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// A JPEG of 1 (grey), 3 (RGB) or 4 (CMYK) components per pixel, samples row by row.
inline Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples,
                        int quality = 100, bool progressive = false) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // Full-resolution colour, so that flat colours come back almost exactly.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row =
        const_cast<JSAMPROW>(&samples[std::size_t(info.next_scanline) * width * components]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// CRC-32 as PNG chunks carry it, over the chunk type and data.
inline std::uint32_t PngChunkCrc(const std::uint8_t* bytes, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

inline void PutBigEndian32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = std::uint8_t(value >> (24 - 8 * i));
}

// A PNG whose header claims width × height (with a valid checksum) while its pixel data
// is that of the small picture it was: the shape of a hostile file that makes a decoder
// set aside memory for a picture that is not there.
inline Bytes PngClaimingSize(const Bytes& png, std::uint32_t width, std::uint32_t height) {
  Bytes claim = png;
  // 8 signature bytes, then IHDR's length and type, then width and height.
  PutBigEndian32(claim, 16, width);
  PutBigEndian32(claim, 20, height);
  PutBigEndian32(claim, 29, PngChunkCrc(&claim[12], 4 + 13));
  return claim;
}

// Where a JPEG's frame header (its SOF marker, baseline or progressive) begins, found by
// walking the marker segments before it.
inline std::size_t JpegFrameHeaderOffset(const Bytes& jpeg) {
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
    const std::uint8_t marker = jpeg[at + 1];
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) return at;
    at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
  }
  throw std::runtime_error("test JPEG has no frame header");
}

// The same for a JPEG: its frame header claims width × height.
inline Bytes JpegClaimingSize(const Bytes& jpeg, std::uint16_t width, std::uint16_t height) {
  Bytes claim = jpeg;
  // Marker (2), length (2), precision (1), height (2), width (2).
  const std::size_t at = JpegFrameHeaderOffset(claim);
  claim[at + 5] = std::uint8_t(height >> 8);
  claim[at + 6] = std::uint8_t(height);
  claim[at + 7] = std::uint8_t(width >> 8);
  claim[at + 8] = std::uint8_t(width);
  return claim;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace test_images

// Loading a PNG picture into a Surface with libpng. Decoding runs straight into the
// Surface's rows; the decoder's errors come back to the loader through libpng's own jump
// buffer and end the load with false.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "gfx/picture_bounds.h"
#include "gfx/picture_probe.h"
#include "gfx/png_out_of_memory.h"
#include "gfx/surface.h"
#include "platform/files/host_paths.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The decoder's read state and info record; releasing the scope releases both. It is
// also the error context: the last error text is kept here for debugging.
class PngDecoder {
 public:
  PngDecoder() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &OnError, &OnWarning);
    if (png) info = png_create_info_struct(png);
  }
  ~PngDecoder() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  bool IsReady() const { return png && info; }
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string lastError;

 private:
  // libpng does not return from its error hook: jumping back to the setjmp of the phase
  // that is running is how it wants an error to end.
  static void OnError(png_structp png, png_const_charp message) {
    static_cast<PngDecoder*>(png_get_error_ptr(png))->lastError = message ? message : "";
    png_longjmp(png, 1);
  }
  static void OnWarning(png_structp, png_const_charp) {}
};

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
};

// The phases below each set libpng's jump point first and hold nothing that needs a
// destructor, so a decoder error jumping back skips no cleanup; everything owned lives
// in LoadPng's frame.

// Reads the header, refuses a picture beyond the size bound before the decoder sets
// aside any row memory for it, asks for the transformations that bring every accepted
// picture to 8-bit RGB, and reports the header as it is after them.
bool ReadHeaderAndTransform(PngDecoder& decoder, std::FILE* file, PngHeader& header) {
  png_structp png = decoder.png;
  png_infop info = decoder.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_sig_bytes(png, 8);
  // libpng itself then refuses a longer side as an invalid header.
  png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
  png_read_info(png, info);
  png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colourType,
               nullptr, nullptr, nullptr);
  if (!WithinPictureBounds(header.width, header.height)) return false;
  if (header.colourType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
  if (header.colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (header.colourType == PNG_COLOR_TYPE_GRAY && header.bitDepth < 8) {
    png_set_expand_gray_1_2_4_to_8(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (header.bitDepth > 8) png_set_strip_16(png);
  if (header.colourType == PNG_COLOR_TYPE_GRAY) png_set_gray_to_rgb(png);
  // Interlaced files are decoded whole as well; this changes no pixel format.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colourType,
               nullptr, nullptr, nullptr);
  return true;
}

bool ReadPixels(PngDecoder& decoder, png_bytepp rows) {
  png_structp png = decoder.png;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_bgr(png);
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Everything LoadPng checks before it creates the picture: the signature, the decoder,
// the header with the transformations to 8-bit RGB, and the size. False when the file is
// refused there; the decoder is then released or was never made.
bool ReadAcceptedHeader(std::FILE* file, std::optional<PngDecoder>& decoder, PngHeader& header) {
  png_byte signature[8];
  if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) return false;
  decoder.emplace();
  if (!decoder->IsReady()) throw PngOutOfMemory();
  if (!ReadHeaderAndTransform(*decoder, file, header)) return false;
  // After the transformations only 8-bit RGB rows of exactly width × 3 bytes fit the
  // Surface's rows; anything else is refused.
  return header.colourType == PNG_COLOR_TYPE_RGB && header.bitDepth == 8 &&
         WithinPictureBounds(header.width, header.height) &&
         png_get_rowbytes(decoder->png, decoder->info) == png_size_t(header.width) * 3;
}

}  // namespace

// Grey, RGB, palette and RGB-plus-alpha pictures load (alpha dropped, not composited);
// grey-plus-alpha pictures and any picture with a tRNS chunk end with an alpha channel
// after the transformations and are refused, as are pictures beyond the size bound of
// gfx/picture_bounds.h. Failures before the Surface is re-created leave it as it was; a
// failure while rows are decoded leaves the rows decoded so far.
bool Surface::LoadPng(const char* path) {
  File file(OpenRegularFileForReading(path));
  if (!file || std::ferror(file.get())) return false;
  std::optional<PngDecoder> decoder;
  PngHeader header;
  if (!ReadAcceptedHeader(file.get(), decoder, header)) return false;
  if (!Create(std::int32_t(header.width), std::int32_t(header.height), 24)) return false;

  std::vector<png_bytep> rows(header.height);
  for (png_uint_32 i = 0; i < header.height; ++i) rows[i] = PixelAddress(0, std::int32_t(i));
  return ReadPixels(*decoder, rows.data());
}

std::optional<PictureSize> ProbePng(const char* path) {
  File file(OpenRegularFileForReading(path));
  if (!file || std::ferror(file.get())) return std::nullopt;
  std::optional<PngDecoder> decoder;
  PngHeader header;
  if (!ReadAcceptedHeader(file.get(), decoder, header)) return std::nullopt;
  return PictureSize{std::int32_t(header.width), std::int32_t(header.height)};
}

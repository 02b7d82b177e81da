// Loading a JPEG picture into a Surface with the IJG library (libjpeg-turbo's classic
// interface). The library's errors come back through the loader's exit hook, which jumps
// back to the phase that is running; the load then ends with false.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/picture_bounds.h"
#include "gfx/picture_probe.h"
#include "gfx/surface.h"
#include "platform/files/host_paths.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The library's standard error manager with the exit hook replaced, and the jump point
// that hook returns to. The manager must come first: the library hands the hook a
// pointer to it.
struct JumpingErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jumpPoint;
};

// The decompression record; destroying the scope destroys the decompressor.
class JpegDecoder {
 public:
  JpegDecoder() {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &OnFatalError;
    info.err = &errors.manager;
  }
  ~JpegDecoder() {
    if (created) jpeg_destroy_decompress(&info);
  }
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  // Zero-initialised, so that destroying it is safe even when creation failed half-way.
  jpeg_decompress_struct info{};
  JumpingErrorManager errors{};
  bool created = false;

 private:
  // The library does not expect its exit hook to return. The message goes to the
  // library's standard output (the standard error stream), as its default hook would.
  [[noreturn]] static void OnFatalError(j_common_ptr common) {
    (*common->err->output_message)(common);
    std::longjmp(reinterpret_cast<JumpingErrorManager*>(common->err)->jumpPoint, 1);
  }
};

// Whether the library turns the file's colour space into three-component RGB: colour
// files (YCbCr or RGB) and grey ones. Four-component files (CMYK, YCCK) and unknown
// colour spaces it cannot convert, and would only refuse when decoding starts.
bool DecodesToRgb(const jpeg_decompress_struct& info) {
  return (info.num_components == 3 &&
          (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB)) ||
         (info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE);
}

// The phases below set the jump point first and hold nothing that needs a destructor, so
// a library error jumping back skips no cleanup; everything owned lives in LoadJpeg.

// Creates the decompressor and reads the header: everything LoadJpeg checks before the
// library sets aside memory for the picture. False when the file is refused there: data
// the library rejects, a colour space it cannot turn into RGB, or a picture beyond the
// size bound (a progressive file's coefficients for the whole picture would be allocated
// as decoding starts).
bool ReadAcceptedHeader(JpegDecoder& decoder, std::FILE* file) {
  j_decompress_ptr info = &decoder.info;
  if (setjmp(decoder.errors.jumpPoint)) return false;
  // Destroying a zeroed or half-created record is safe, so it counts as created first.
  decoder.created = true;
  jpeg_create_decompress(info);
  // A backstop for what the size alone does not bound (many components, odd sampling):
  // the library refuses to use more, as it would when it ran out of memory.
  info->mem->max_memory_to_use = kMaxJpegDecoderMemory;
  jpeg_stdio_src(info, file);
  jpeg_read_header(info, TRUE);
  return DecodesToRgb(*info) && WithinPictureBounds(info->image_width, info->image_height);
}

bool StartDecoding(JpegDecoder& decoder) {
  j_decompress_ptr info = &decoder.info;
  if (setjmp(decoder.errors.jumpPoint)) return false;
  // Three-component files decode to RGB by default; grey ones are asked for RGB as well,
  // so every row has three bytes per pixel.
  if (info->num_components != 3) info->out_color_space = JCS_RGB;
  jpeg_start_decompress(info);
  return true;
}

// Reads every scanline into the one row buffer, turns it into blue-green-red and copies
// it to the Surface row of the same number. Row padding is not written.
bool DecodeRows(JpegDecoder& decoder, Surface& surface, std::uint8_t* buffer) {
  j_decompress_ptr info = &decoder.info;
  if (setjmp(decoder.errors.jumpPoint)) return false;
  const std::size_t rowBytes = std::size_t(info->output_width) * 3;
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = buffer;
    if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
    for (std::size_t i = 0; i + 2 < rowBytes; i += 3) std::swap(buffer[i], buffer[i + 2]);
    const std::int32_t justRead = std::int32_t(info->output_scanline) - 1;
    std::memcpy(surface.PixelAddress(0, justRead), buffer, rowBytes);
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

// Failures before the Surface is re-created (unreadable file, data the library rejects,
// output that is not three components, a picture beyond the size bound of
// gfx/picture_bounds.h) leave it as it was; a failure while rows are decoded leaves the
// rows decoded so far and black below them.
bool Surface::LoadJpeg(const char* path) {
  File file(OpenRegularFileForReading(path));
  if (!file || std::ferror(file.get())) return false;
  JpegDecoder decoder;
  if (!ReadAcceptedHeader(decoder, file.get()) || !StartDecoding(decoder)) return false;
  const jpeg_decompress_struct& info = decoder.info;
  if (info.output_components != 3 || !WithinPictureBounds(info.output_width, info.output_height)) {
    return false;
  }
  if (!Create(std::int32_t(info.output_width), std::int32_t(info.output_height), 24)) {
    return false;
  }
  std::vector<std::uint8_t> buffer(std::size_t(info.output_width) * info.output_components);
  return DecodeRows(decoder, *this, buffer.data());
}

std::optional<PictureSize> ProbeJpeg(const char* path) {
  File file(OpenRegularFileForReading(path));
  if (!file || std::ferror(file.get())) return std::nullopt;
  JpegDecoder decoder;
  if (!ReadAcceptedHeader(decoder, file.get())) return std::nullopt;
  // Decoding at full size, as LoadJpeg does, gives a picture of the header's size.
  return PictureSize{std::int32_t(decoder.info.image_width),
                     std::int32_t(decoder.info.image_height)};
}

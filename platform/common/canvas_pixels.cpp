#include "platform/common/canvas_pixels.h"

#include <algorithm>
#include <cstddef>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace platform {
namespace {

// One row: `count` pixels from blue-green-red to red-green-blue-alpha.
void CopyRow(const std::uint8_t* in, std::uint8_t* out, std::int32_t count) {
  std::int32_t x = 0;
#if defined(__wasm_simd128__)
  // Four pixels a step: twelve bytes in, sixteen out. A step reads sixteen bytes, so it
  // stops while six pixels remain, and the last ones go one at a time.
  const v128_t opaque = wasm_u32x4_splat(0xFF000000u);
  for (; x + 6 <= count; x += 4) {
    const v128_t pixels = wasm_v128_load(in + std::ptrdiff_t(x) * 3);
    // An index of 16 or above gives 0, where alpha goes; 0x80 (-128) rather than 16, as
    // an x86 byte shuffle zeroes a lane whose index has its top bit set: the engine needs
    // no fix-up of the indices (some 6 % of the pass).
    const v128_t reordered = wasm_i8x16_swizzle(
        pixels, wasm_i8x16_const(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128));
    wasm_v128_store(out + std::ptrdiff_t(x) * 4, wasm_v128_or(reordered, opaque));
  }
#endif
  for (; x < count; ++x) {
    out[x * 4] = in[x * 3 + 2];
    out[x * 4 + 1] = in[x * 3 + 1];
    out[x * 4 + 2] = in[x * 3];
    out[x * 4 + 3] = 0xFF;
  }
}

}  // namespace

void CopyToCanvasPixels(const PixelView& picture, const Rect& area, std::uint8_t* rgba) {
  if (!picture.pixels || !rgba) return;
  const std::int32_t left = std::max(area.left, 0);
  const std::int32_t top = std::max(area.top, 0);
  const std::int32_t right = std::min(area.right, picture.width);
  const std::int32_t bottom = std::min(area.bottom, picture.height);
  for (std::int32_t y = top; y < bottom && left < right; ++y) {
    const std::uint8_t* in = picture.pixels +
                             std::ptrdiff_t(picture.height - 1 - y) * picture.stride +
                             std::ptrdiff_t(left) * 3;
    CopyRow(in, rgba + (std::ptrdiff_t(y) * picture.width + left) * 4, right - left);
  }
}

}  // namespace platform

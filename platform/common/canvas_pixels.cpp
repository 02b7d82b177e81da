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
  // Sixteen pixels a step: three vectors in, four out, each pixel's three bytes reordered
  // by constant shuffles (which may take them across two input vectors), alpha set by the
  // OR whatever byte a shuffle left there.
  const v128_t opaque = wasm_u32x4_splat(0xFF000000u);
  for (; x + 16 <= count; x += 16) {
    const std::uint8_t* step = in + std::ptrdiff_t(x) * 3;
    const v128_t a = wasm_v128_load(step);
    const v128_t b = wasm_v128_load(step + 16);
    const v128_t c = wasm_v128_load(step + 32);
    const v128_t p0 = wasm_i8x16_shuffle(a, a, 2, 1, 0, 0, 5, 4, 3, 0, 8, 7, 6, 0, 11, 10, 9, 0);
    const v128_t p1 =
        wasm_i8x16_shuffle(a, b, 14, 13, 12, 0, 17, 16, 15, 0, 20, 19, 18, 0, 23, 22, 21, 0);
    const v128_t p2 =
        wasm_i8x16_shuffle(b, c, 10, 9, 8, 0, 13, 12, 11, 0, 16, 15, 14, 0, 19, 18, 17, 0);
    const v128_t p3 =
        wasm_i8x16_shuffle(c, c, 6, 5, 4, 0, 9, 8, 7, 0, 12, 11, 10, 0, 15, 14, 13, 0);
    std::uint8_t* to = out + std::ptrdiff_t(x) * 4;
    wasm_v128_store(to, wasm_v128_or(p0, opaque));
    wasm_v128_store(to + 16, wasm_v128_or(p1, opaque));
    wasm_v128_store(to + 32, wasm_v128_or(p2, opaque));
    wasm_v128_store(to + 48, wasm_v128_or(p3, opaque));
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

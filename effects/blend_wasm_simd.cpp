// The blends' row loops on WebAssembly's own 128-bit vectors: 16 bytes per step, widened
// to 16-bit lanes. WebAssembly has no high half of a 16-bit product, so division by 255
// uses (p + 1 + (p >> 8)) >> 8, exact for every p up to 255 × 255; the rounding average
// (a + b + 1) >> 1 of p and p >> 8 gives its first shift in one step, without overflow.
#include "effects/blend_rows.h"

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>

namespace blend_rows {
namespace {

// p / 255 in each 16-bit lane, for p from 0 to 255 × 255.
inline v128_t DivideBy255(v128_t p) {
  return wasm_u16x8_shr(wasm_u16x8_avgr(p, wasm_u16x8_shr(p, 8)), 7);
}

// Each byte × level / 255, truncated, for 16 bytes.
inline v128_t Scaled(v128_t bytes, v128_t levels) {
  const v128_t low = DivideBy255(wasm_i16x8_mul(wasm_u16x8_extend_low_u8x16(bytes), levels));
  const v128_t high = DivideBy255(wasm_i16x8_mul(wasm_u16x8_extend_high_u8x16(bytes), levels));
  return wasm_u8x16_narrow_i16x8(low, high);
}

void FadeWasm(std::uint8_t* out, const std::uint8_t* in, std::size_t byteCount, int level) {
  const v128_t levels = wasm_i16x8_splat(std::int16_t(level));
  std::size_t i = 0;
  for (; i + 16 <= byteCount; i += 16)
    wasm_v128_store(out + i, Scaled(wasm_v128_load(in + i), levels));
  for (; i < byteCount; ++i) out[i] = FadeByte(in[i], level);
}

// f + (t − f) × level / 255 truncated toward zero: the magnitude |t − f| is scaled, then
// added to f where t is above it and taken away where it is below (the result lies
// between f and t, so the saturating byte operations never saturate).
void BlendedWasm(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                 std::size_t byteCount, int level) {
  const v128_t levels = wasm_i16x8_splat(std::int16_t(level));
  const v128_t zero = wasm_i8x16_splat(0);
  std::size_t i = 0;
  for (; i + 16 <= byteCount; i += 16) {
    const v128_t f = wasm_v128_load(from + i);
    const v128_t t = wasm_v128_load(to + i);
    const v128_t fallBy = wasm_u8x16_sub_sat(f, t);
    const v128_t step = Scaled(wasm_v128_or(fallBy, wasm_u8x16_sub_sat(t, f)), levels);
    const v128_t rising = wasm_i8x16_eq(fallBy, zero);
    const v128_t raised = wasm_u8x16_add_sat(f, wasm_v128_and(step, rising));
    wasm_v128_store(out + i, wasm_u8x16_sub_sat(raised, wasm_v128_andnot(step, rising)));
  }
  for (; i < byteCount; ++i) out[i] = BlendedByte(from[i], to[i], level);
}

// The packed blend exactly: 16-bit difference, low 16 bits of the product, logical shift
// (which leaves at most 255, so narrowing does not saturate), then a wrapping byte add to f.
inline v128_t PackedStep(v128_t from, v128_t to, v128_t levels) {
  return wasm_u16x8_shr(wasm_i16x8_mul(wasm_i16x8_sub(to, from), levels), 8);
}

void PackedWasm(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                std::size_t byteCount, int level) {
  const v128_t levels = wasm_i16x8_splat(std::int16_t(level));
  std::size_t i = 0;
  for (; i + 16 <= byteCount; i += 16) {
    const v128_t f = wasm_v128_load(from + i);
    const v128_t t = wasm_v128_load(to + i);
    const v128_t low =
        PackedStep(wasm_u16x8_extend_low_u8x16(f), wasm_u16x8_extend_low_u8x16(t), levels);
    const v128_t high =
        PackedStep(wasm_u16x8_extend_high_u8x16(f), wasm_u16x8_extend_high_u8x16(t), levels);
    wasm_v128_store(out + i, wasm_i8x16_add(f, wasm_u8x16_narrow_i16x8(low, high)));
  }
  for (; i < byteCount; ++i) out[i] = PackedByte(from[i], to[i], level);
}

}  // namespace

const Kernels& WasmSimdKernels() {
  static const Kernels kernels{"wasm-simd128", &FadeWasm, &BlendedWasm, &PackedWasm};
  return kernels;
}

}  // namespace blend_rows
#endif

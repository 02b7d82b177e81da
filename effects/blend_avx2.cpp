// The blends' row loops on AVX2, chosen at run time where the processor has it: 32 bytes per step,
// widened to 16-bit lanes. Division by 255 is exact as (p × 0x8081) >> 23 for every
// 16-bit p. Each function carries the avx2 target itself, so no build flag is needed and
// the file links into programs that run on processors without AVX2. Other processors
// (WebAssembly) never have it.
#include "effects/blend_rows.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace blend_rows {
namespace {

// p / 255 in each 16-bit lane, for p from 0 to 65535.
[[gnu::target("avx2")]] inline __m256i DivideBy255(__m256i p) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(p, _mm256_set1_epi16(short(0x8081))), 7);
}

[[gnu::target("avx2")]] void FadeAvx2(std::uint8_t* out, const std::uint8_t* in,
                                      std::size_t byteCount, int level) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i levels = _mm256_set1_epi16(short(level));
  std::size_t i = 0;
  for (; i + 32 <= byteCount; i += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i low = DivideBy255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(x, zero), levels));
    const __m256i high = DivideBy255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(x, zero), levels));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  for (; i < byteCount; ++i) out[i] = FadeByte(in[i], level);
}

// f + (t − f) × level / 255 truncated toward zero: the magnitude |t − f| is scaled and
// divided, then added to f where t is above it and taken away where it is below (the
// result lies between f and t, so the saturating byte operations never saturate).
[[gnu::target("avx2")]] void BlendedAvx2(std::uint8_t* out, const std::uint8_t* from,
                                         const std::uint8_t* to, std::size_t byteCount, int level) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i levels = _mm256_set1_epi16(short(level));
  std::size_t i = 0;
  for (; i + 32 <= byteCount; i += 32) {
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    const __m256i fallBy = _mm256_subs_epu8(f, t);
    const __m256i magnitude = _mm256_or_si256(fallBy, _mm256_subs_epu8(t, f));
    const __m256i low =
        DivideBy255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(magnitude, zero), levels));
    const __m256i high =
        DivideBy255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(magnitude, zero), levels));
    const __m256i step = _mm256_packus_epi16(low, high);
    const __m256i rising = _mm256_cmpeq_epi8(fallBy, zero);
    const __m256i raised = _mm256_adds_epu8(f, _mm256_and_si256(rising, step));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_subs_epu8(raised, _mm256_andnot_si256(rising, step)));
  }
  for (; i < byteCount; ++i) out[i] = BlendedByte(from[i], to[i], level);
}

// The packed blend exactly: 16-bit difference, low 16 bits of the product, logical shift
// (which leaves at most 255, so packing does not saturate), then a wrapping byte add to f.
[[gnu::target("avx2")]] inline __m256i PackedStep(__m256i from, __m256i to, __m256i levels) {
  return _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(to, from), levels), 8);
}

[[gnu::target("avx2")]] void PackedAvx2(std::uint8_t* out, const std::uint8_t* from,
                                        const std::uint8_t* to, std::size_t byteCount, int level) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i levels = _mm256_set1_epi16(short(level));
  std::size_t i = 0;
  for (; i + 32 <= byteCount; i += 32) {
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + i));
    const __m256i low =
        PackedStep(_mm256_unpacklo_epi8(f, zero), _mm256_unpacklo_epi8(t, zero), levels);
    const __m256i high =
        PackedStep(_mm256_unpackhi_epi8(f, zero), _mm256_unpackhi_epi8(t, zero), levels);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_add_epi8(f, _mm256_packus_epi16(low, high)));
  }
  for (; i < byteCount; ++i) out[i] = PackedByte(from[i], to[i], level);
}

}  // namespace

const Kernels& Avx2Kernels() {
  static const Kernels kernels{"avx2", &FadeAvx2, &BlendedAvx2, &PackedAvx2};
  return kernels;
}

}  // namespace blend_rows
#else
#include <cstdlib>

namespace blend_rows {

// Never called: CpuHasAvx2() is false here.
const Kernels& Avx2Kernels() { std::abort(); }

}  // namespace blend_rows
#endif

// The blends' row loops on SSE2, which every x86-64 processor has: 16 bytes per step,
// widened to 16-bit lanes. Division by 255 is exact as (p × 0x8081) >> 23 for every
// 16-bit p.
#include "effects/blend_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace blend_rows {
namespace {

// p / 255 in each 16-bit lane, for p from 0 to 65535.
inline __m128i DivideBy255(__m128i p) {
  return _mm_srli_epi16(_mm_mulhi_epu16(p, _mm_set1_epi16(short(0x8081))), 7);
}

void FadeSse2(std::uint8_t* out, const std::uint8_t* in, std::size_t byteCount, int level) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i levels = _mm_set1_epi16(short(level));
  std::size_t i = 0;
  for (; i + 16 <= byteCount; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i low = DivideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), levels));
    const __m128i high = DivideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), levels));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
  }
  for (; i < byteCount; ++i) out[i] = FadeByte(in[i], level);
}

// f + (t − f) × level / 255 truncated toward zero: the magnitude |t − f| is scaled and
// divided, then added to f where t is above it and taken away where it is below (the
// result lies between f and t, so the saturating byte operations never saturate).
void BlendedSse2(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                 std::size_t byteCount, int level) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i levels = _mm_set1_epi16(short(level));
  std::size_t i = 0;
  for (; i + 16 <= byteCount; i += 16) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    const __m128i fallBy = _mm_subs_epu8(f, t);
    const __m128i magnitude = _mm_or_si128(fallBy, _mm_subs_epu8(t, f));
    const __m128i low = DivideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(magnitude, zero), levels));
    const __m128i high = DivideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(magnitude, zero), levels));
    const __m128i step = _mm_packus_epi16(low, high);
    const __m128i rising = _mm_cmpeq_epi8(fallBy, zero);
    const __m128i raised = _mm_adds_epu8(f, _mm_and_si128(rising, step));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_subs_epu8(raised, _mm_andnot_si128(rising, step)));
  }
  for (; i < byteCount; ++i) out[i] = BlendedByte(from[i], to[i], level);
}

// The packed blend exactly: 16-bit difference, low 16 bits of the product, logical shift
// (which leaves at most 255, so packing does not saturate), then a wrapping byte add to f.
inline __m128i PackedStep(__m128i from, __m128i to, __m128i levels) {
  return _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(to, from), levels), 8);
}

void PackedSse2(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                std::size_t byteCount, int level) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i levels = _mm_set1_epi16(short(level));
  std::size_t i = 0;
  for (; i + 16 <= byteCount; i += 16) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    const __m128i low = PackedStep(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(t, zero), levels);
    const __m128i high = PackedStep(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(t, zero), levels);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_add_epi8(f, _mm_packus_epi16(low, high)));
  }
  for (; i < byteCount; ++i) out[i] = PackedByte(from[i], to[i], level);
}

}  // namespace

const Kernels& Sse2Kernels() {
  static const Kernels kernels{"sse2", &FadeSse2, &BlendedSse2, &PackedSse2};
  return kernels;
}

}  // namespace blend_rows
#endif

// The row loops of the whole-picture blends (CopyFaded, CopyBlended, CopyBlendedMmx), in
// one plain reference version and vector versions for SSE2 (every x86-64), AVX2 (chosen at
// run time on x86) and WebAssembly's own 128-bit vectors (the browser). All versions give
// the same bytes for every input; the tests compare them over every (from, to, level)
// combination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace blend_rows {

// out[i] = in[i] × level / 255, truncated; level 0 to 255.
using FadeRow = void (*)(std::uint8_t* out, const std::uint8_t* in, std::size_t byteCount,
                         int level);
// Blended: out[i] = f + (t − f) × level / 255, the quotient truncated toward zero;
// level 0 to 255.
// Packed (the eight-bytes-at-a-time blend): in 16-bit lanes d = t − f, m = the low 16 bits
// of d × level, shifted right by 8 without sign, out[i] = the low byte of f + m. For
// level 0 to 256 that is f + ⌊(t − f) × level / 256⌋. byteCount is a whole number of
// 8-byte groups; the caller leaves the rest of a row alone.
using BlendRow = void (*)(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                          std::size_t byteCount, int level);

struct Kernels {
  const char* name;
  FadeRow fade;
  BlendRow blended;
  BlendRow packed;
};

const Kernels& ScalarKernels();
// Only on x86.
const Kernels& Sse2Kernels();
// Only to be run where CpuHasAvx2() is true.
const Kernels& Avx2Kernels();
bool CpuHasAvx2();
// Only in WebAssembly.
const Kernels& WasmSimdKernels();
// Every vector version this processor runs, the fastest last.
std::vector<const Kernels*> VectorKernels();
// The fastest kernels this processor runs, chosen once.
const Kernels& BestKernels();

// One reference byte of each blend, shared by the scalar rows and the vector tails.
inline std::uint8_t FadeByte(std::uint8_t in, int level) {
  return std::uint8_t(unsigned(in) * unsigned(level) / 255u);
}
inline std::uint8_t BlendedByte(std::uint8_t from, std::uint8_t to, int level) {
  return std::uint8_t(from + (int(to) - int(from)) * level / 255);
}
inline std::uint8_t PackedByte(std::uint8_t from, std::uint8_t to, int level) {
  const std::uint16_t difference = std::uint16_t(to - from);
  const std::uint16_t scaled = std::uint16_t(difference * std::uint16_t(level));
  return std::uint8_t(from + (scaled >> 8));
}

}  // namespace blend_rows

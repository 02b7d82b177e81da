// The reference row loops of the blends: one byte at a time, straight from the arithmetic.
#include "effects/blend_rows.h"

namespace blend_rows {
namespace {

void FadeScalar(std::uint8_t* out, const std::uint8_t* in, std::size_t byteCount, int level) {
  for (std::size_t i = 0; i < byteCount; ++i) out[i] = FadeByte(in[i], level);
}

void BlendedScalar(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                   std::size_t byteCount, int level) {
  for (std::size_t i = 0; i < byteCount; ++i) out[i] = BlendedByte(from[i], to[i], level);
}

// Falling values round down here, not toward zero as in BlendedScalar: from 10, to 5 at level 128
// wraps the difference to 65531, scales it to 64896, shifts that to 253 and stores 263 as 7, where
// BlendedByte gives 8.
void PackedScalar(std::uint8_t* out, const std::uint8_t* from, const std::uint8_t* to,
                  std::size_t byteCount, int level) {
  for (std::size_t i = 0; i < byteCount; ++i) out[i] = PackedByte(from[i], to[i], level);
}

}  // namespace

const Kernels& ScalarKernels() {
  static const Kernels kernels{"scalar", &FadeScalar, &BlendedScalar, &PackedScalar};
  return kernels;
}

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool hasAvx2 = __builtin_cpu_supports("avx2");
  return hasAvx2;
#else
  return false;  // an x86 extension: WebAssembly's vectors are 128 bits wide
#endif
}

std::vector<const Kernels*> VectorKernels() {
#if defined(__wasm_simd128__)
  return {&WasmSimdKernels()};
#else
  std::vector<const Kernels*> kernels{&Sse2Kernels()};
  // Must stay after SSE2, since BestKernels takes the last entry.
  if (CpuHasAvx2()) kernels.push_back(&Avx2Kernels());
  return kernels;
#endif
}

const Kernels& BestKernels() {
  // The vector is a temporary, but its pointers lead to function-local statics, so the reference
  // outlives it; back() relies on VectorKernels returning at least one entry.
  static const Kernels& best = *VectorKernels().back();
  return best;
}

}  // namespace blend_rows

// The whole-picture blends of the fades timed in the browser, for bench/web_figures.sh:
// CopyFaded, CopyBlended and CopyBlendedMmx on 800×600 pictures, as bench/gfx_bench.cpp
// times them natively, each against one memcpy of the picture's bytes measured in the same
// run; and the same rows through the plain reference loops, which shows what the vector
// rows gain in WebAssembly. The page's clock is coarse (a tenth of a millisecond in a page
// that is not cross-origin isolated), so each sample times a batch of runs long enough
// for it. Prints one "name value" line per figure, microseconds for times, then "done".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "effects/blend_rows.h"
#include "gfx/surface.h"

namespace {

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;
constexpr int kLevel = 128;
constexpr int kSamples = 21;
constexpr double kSampleSeconds = 0.02;

using Clock = std::chrono::steady_clock;

// The same noise as the native benchmark's pictures.
void FillNoise(Surface& surface, std::uint32_t seed) {
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    std::uint8_t* row = surface.PixelAddress(0, y);
    for (std::int32_t i = 0; i < surface.Width() * 3; ++i) {
      seed = seed * 1664525u + 1013904223u;
      row[i] = std::uint8_t(seed >> 24);
    }
  }
}

// Called through a pointer the compiler cannot see through, so that no copy of a batch is
// left out as a repeat of the one before.
void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  std::memcpy(to, from, count);
}
void (*volatile copyBytes)(std::uint8_t*, const std::uint8_t*, std::size_t) = CopyBytes;

double SecondsOf(int runs, auto& operation) {
  const auto start = Clock::now();
  for (int i = 0; i < runs; ++i) operation();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds for one run of operation: the median over samples of batches that each last
// kSampleSeconds at least.
double MedianSeconds(auto operation) {
  int runs = 1;
  while (SecondsOf(runs, operation) < kSampleSeconds) runs *= 2;
  std::vector<double> samples;
  for (int i = 0; i < kSamples; ++i) samples.push_back(SecondsOf(runs, operation) / runs);
  std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end());
  return samples[kSamples / 2];
}

void Print(const char* name, double seconds) { std::printf("%s %.3f\n", name, seconds * 1e6); }

}  // namespace

int main() {
  Surface from, to, out;
  for (Surface* s : {&from, &to, &out}) s->Create(kWidth, kHeight, 24);
  FillNoise(from, 1);
  FillNoise(to, 2);
  const std::size_t bytes = std::size_t(from.Stride()) * kHeight;
  std::vector<std::uint8_t> copy(bytes);

  std::printf("kernels %s\n", blend_rows::BestKernels().name);
  std::printf("bytes %zu\n", bytes);
  Print("memcpy", MedianSeconds([&] { copyBytes(copy.data(), from.Pixels(), bytes); }));
  Print("CopyFaded", MedianSeconds([&] { out.CopyFaded(from, kLevel); }));
  Print("CopyBlended", MedianSeconds([&] { out.CopyBlended(from, to, kLevel); }));
  Print("CopyBlendedMmx", MedianSeconds([&] { out.CopyBlendedMmx(from, to, kLevel); }));

  // The reference loops over the same bytes: each blend above is one call of its row loop
  // over the whole picture, since 800-pixel rows follow each other without padding.
  const blend_rows::Kernels& plain = blend_rows::ScalarKernels();
  Print("scalar.CopyFaded",
        MedianSeconds([&] { plain.fade(out.Pixels(), from.Pixels(), bytes, kLevel); }));
  Print("scalar.CopyBlended", MedianSeconds([&] {
          plain.blended(out.Pixels(), from.Pixels(), to.Pixels(), bytes, kLevel);
        }));
  Print("scalar.CopyBlendedMmx", MedianSeconds([&] {
          plain.packed(out.Pixels(), from.Pixels(), to.Pixels(), bytes, kLevel);
        }));
  std::printf("done\n");
  return 0;
}

// The whole-picture blends of the fades timed in the browser, for bench/web_figures.sh:
// CopyFaded, CopyBlended and CopyBlendedMmx on 800×600 pictures, as bench/gfx_bench.cpp
// times them natively, each against one memcpy of the picture's bytes measured in the same
// run; the same rows through the plain reference loops, which shows what the vector rows
// gain in WebAssembly; and the cost of showing a whole 800×600 frame as the browser
// backend does: its pixels reordered for the canvas (platform/common/canvas_pixels.cpp),
// then handed to the canvas over the module's memory (web_page.js, paint). The page's
// clock is coarse (a tenth of a millisecond in a page that is not cross-origin isolated),
// so each sample times a batch of runs long enough for it; and as a browser shares the
// machine with whatever else runs, each sample of a figure is taken right after a sample
// of the memcpy, and the figure's ratio is the median of the samples' own ratios. Prints
// "name microseconds ratio" per figure (the median time of one run, its ratio to the
// memcpy), then "done".
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/geometry.h"
#include "bench/noise_picture.h"
#include "effects/blend_rows.h"
#include "gfx/surface.h"
#include "platform/common/canvas_pixels.h"

namespace {

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;
constexpr int kLevel = 128;
constexpr int kSamples = 21;
constexpr double kSampleSeconds = 0.02;

using Clock = std::chrono::steady_clock;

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

// Runs of operation that last kSampleSeconds at least.
int BatchOf(auto& operation) {
  int runs = 1;
  while (SecondsOf(runs, operation) < kSampleSeconds) runs *= 2;
  return runs;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Prints operation's figure against `copy`: over kSamples pairs of batches, a batch of
// copies then one of the operation, the median seconds of one run and the median of each
// pair's ratio.
void Measure(const char* name, auto operation, auto copy) {
  const int copies = BatchOf(copy);
  const int runs = BatchOf(operation);
  std::vector<double> seconds, ratios;
  for (int i = 0; i < kSamples; ++i) {
    const double copySeconds = SecondsOf(copies, copy) / copies;
    seconds.push_back(SecondsOf(runs, operation) / runs);
    ratios.push_back(seconds.back() / copySeconds);
  }
  std::printf("%s %.3f %.4f\n", name, Median(seconds) * 1e6, Median(ratios));
}

}  // namespace

// The page's half of a present, as web_page.js paints: putImageData of an ImageData that
// views the module's memory, on a canvas without alpha in the document. The view is made
// anew only when memory has grown, as the page's is. (JavaScript: not clang-format's.)
// clang-format off
EM_JS(void, PutCanvasPixels, (const std::uint8_t* rgba, int width, int height), {
  var bench = Module.presentBench;
  if (!bench) {
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    document.body.append(canvas);
    bench = Module.presentBench = {context: canvas.getContext("2d", {alpha: false}), picture: null};
  }
  var picture = bench.picture;
  if (!picture || picture.data.buffer !== HEAPU8.buffer || picture.data.byteOffset !== rgba) {
    picture = bench.picture =
        new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
  }
  bench.context.putImageData(picture, 0, 0, 0, 0, width, height);
});
// clang-format on

int main() {
  Surface from, to, out;
  for (Surface* s : {&from, &to, &out}) s->Create(kWidth, kHeight, 24);
  FillNoise(from, 1);
  FillNoise(to, 2);
  const std::size_t bytes = std::size_t(from.Stride()) * kHeight;
  std::vector<std::uint8_t> copy(bytes);

  const auto copyFrame = [&] { copyBytes(copy.data(), from.Pixels(), bytes); };

  std::printf("kernels %s\n", blend_rows::BestKernels().name);
  std::printf("bytes %zu\n", bytes);
  Measure("memcpy", copyFrame, copyFrame);
  Measure(
      "CopyFaded", [&] { out.CopyFaded(from, kLevel); }, copyFrame);
  Measure(
      "CopyBlended", [&] { out.CopyBlended(from, to, kLevel); }, copyFrame);
  Measure(
      "CopyBlendedMmx", [&] { out.CopyBlendedMmx(from, to, kLevel); }, copyFrame);

  // The reference loops over the same bytes: each blend above is one call of its row loop
  // over the whole picture, since 800-pixel rows follow each other without padding.
  const blend_rows::Kernels& plain = blend_rows::ScalarKernels();
  Measure(
      "scalar.CopyFaded", [&] { plain.fade(out.Pixels(), from.Pixels(), bytes, kLevel); },
      copyFrame);
  Measure(
      "scalar.CopyBlended",
      [&] { plain.blended(out.Pixels(), from.Pixels(), to.Pixels(), bytes, kLevel); }, copyFrame);
  Measure(
      "scalar.CopyBlendedMmx",
      [&] { plain.packed(out.Pixels(), from.Pixels(), to.Pixels(), bytes, kLevel); }, copyFrame);

  // A whole frame shown: the reorder into the canvas's bytes, the canvas taking them, and
  // both, as the backend presents a frame whose every pixel changed.
  const platform::PixelView frame{from.Pixels(), kWidth, kHeight, from.Stride()};
  const Rect whole{0, 0, kWidth, kHeight};
  std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kHeight * 4);
  std::printf("rgbaBytes %zu\n", rgba.size());
  Measure(
      "present.reorder", [&] { platform::CopyToCanvasPixels(frame, whole, rgba.data()); },
      copyFrame);
  Measure(
      "present.putImageData", [&] { PutCanvasPixels(rgba.data(), kWidth, kHeight); }, copyFrame);
  Measure(
      "present",
      [&] {
        platform::CopyToCanvasPixels(frame, whole, rgba.data());
        PutCanvasPixels(rgba.data(), kWidth, kHeight);
      },
      copyFrame);
  std::printf("done\n");
  return 0;
}

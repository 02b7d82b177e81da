// The graphics engine's per-pixel costs on 800×600 pictures, each as a ratio to one
// memcpy of the 24-bit picture measured in the same run (counter ratio_to_memcpy), and,
// for comparison, pixman's OVER of an x8r8g8b8 picture through a constant mask: the
// general-purpose blender the cross-fades are measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

#include "base/shift_jis.h"
#include "gfx/polygon_region.h"
#include "gfx/surface.h"
#include "memcpy_baseline.h"
#include "noise_picture.h"

#ifdef TOBIMEKU_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;

using Clock = std::chrono::steady_clock;

struct Pictures {
  Surface from, to, out, mask;
  Pictures() {
    for (Surface* s : {&from, &to, &out, &mask}) s->Create(kWidth, kHeight, 24);
    FillNoise(from, 1);
    FillNoise(to, 2);
    FillNoise(mask, 3);
    // A quarter of the keyed copy's source is the key colour, in runs as artwork has.
    for (std::int32_t y = 0; y < kHeight; y += 2) from.FillBox(y, 0, kWidth / 2, y + 1, 0xFFFFFF);
  }
};

Pictures& ThePictures() {
  static Pictures pictures;
  return pictures;
}

double MemcpySeconds() {
  static const double seconds = MemcpyMedianSeconds(ThePictures().from);
  return seconds;
}

// Runs operation once per iteration and reports its median time against the memcpy.
template <typename Operation>
void Measure(benchmark::State& state, Operation operation) {
  std::vector<double> runs;
  for (auto _ : state) {
    const auto start = Clock::now();
    operation();
    benchmark::ClobberMemory();
    runs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
  state.counters["median_us"] = runs[runs.size() / 2] * 1e6;
  state.counters["ratio_to_memcpy"] = runs[runs.size() / 2] / MemcpySeconds();
}

void BM_GfxMemcpy(benchmark::State& state) {
  const Surface& from = ThePictures().from;
  std::vector<std::uint8_t> to(std::size_t(from.Stride()) * kHeight);
  Measure(state, [&] { std::memcpy(to.data(), from.Pixels(), to.size()); });
}

void BM_CopyFaded(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.CopyFaded(p.from, 128); });
}

void BM_CopyBlended(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.CopyBlended(p.from, p.to, 128); });
}

void BM_CopyBlendedMmx(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.CopyBlendedMmx(p.from, p.to, 128); });
}

void BM_BlendMasked(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.BlendMasked(p.to, p.mask, 0, 0, kWidth, kHeight, 0, 0, 0, 0); });
}

void BM_BlitKeyed(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.BlitKeyed(p.from, 0, 0, kWidth, kHeight, 0, 0, 0xFFFFFF); });
}

void BM_TintArea(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.TintArea(0, 0, kWidth, kHeight, 0x501010); });
}

// The star transition's fullest step: six columns of 15 stars, the region made anew and
// the whole source copied through it, as one step does.
void BM_RegionCopy90Stars(benchmark::State& state) {
  Pictures& p = ThePictures();
  const std::int32_t cell = kWidth / 20, half = cell / 2, step = 10;
  Measure(state, [&] {
    PolygonRegion region;
    for (std::int32_t j = 0; j < 6; ++j) {
      const std::int32_t x0 = (step - 5 + j) * cell;
      const auto radius = std::int32_t(half * (6 - j) * 0.55);
      for (std::int32_t y = 0; y < kHeight; y += cell) {
        Point points[5];
        for (int i = 0; i < 5; ++i) {
          const double angle = i * std::numbers::pi * 0.8;
          points[i] = {x0 + half + std::int32_t(radius * std::sin(angle)),
                       y + half - std::int32_t(radius * std::cos(angle))};
        }
        region.AddPolygon(points);
      }
    }
    p.out.CopyThroughRegion(p.to, region);
  });
}

void BM_StretchFullPicture(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.StretchFrom(p.to, Rect{0, 0, kWidth, kHeight}); });
}

// The zoom-out's first step: the whole picture shrunk to 15/16 in the middle.
void BM_StretchFifteenSixteenths(benchmark::State& state) {
  Pictures& p = ThePictures();
  Measure(state, [&] { p.out.StretchFrom(p.to, Rect{25, 19, 775, 581}); });
}

void BM_PutSmoothText20Characters(benchmark::State& state) {
  Pictures& p = ThePictures();
  if (!p.out.MakeFont(ShiftJis("ＭＳ ゴシック"), 20)) {
    state.SkipWithError("no Japanese font");
    return;
  }
  const std::string line = ShiftJis("あたり～、あと２６枚！！ゲームの記録です");
  Measure(state, [&] { p.out.PutSmoothText(10, 10, line, 0xFFFFFF, kGlyphGray4); });
}

#ifdef TOBIMEKU_HAVE_PIXMAN
// pixman's OVER of one x8r8g8b8 picture onto another through a constant half mask:
// the same cross-fade done by a general-purpose compositor (4 bytes a pixel).
void BM_PixmanOverConstantMask(benchmark::State& state) {
  std::vector<std::uint32_t> source(std::size_t(kWidth) * kHeight), target(source.size());
  std::uint32_t seed = 5;
  for (std::uint32_t& pixel : source) {
    seed = seed * 1664525u + 1013904223u;
    pixel = seed;
  }
  pixman_image_t* from =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
  pixman_image_t* to =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
  const pixman_color_t half{0, 0, 0, 0x8000};
  pixman_image_t* mask = pixman_image_create_solid_fill(&half);
  Measure(state, [&] {
    pixman_image_composite32(PIXMAN_OP_OVER, from, mask, to, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
  });
  pixman_image_unref(mask);
  pixman_image_unref(to);
  pixman_image_unref(from);
}
BENCHMARK(BM_PixmanOverConstantMask)->MinTime(0.5);
#endif

BENCHMARK(BM_GfxMemcpy)->MinTime(0.5);
BENCHMARK(BM_CopyFaded)->MinTime(0.5);
BENCHMARK(BM_CopyBlended)->MinTime(0.5);
BENCHMARK(BM_CopyBlendedMmx)->MinTime(0.5);
BENCHMARK(BM_BlendMasked)->MinTime(0.5);
BENCHMARK(BM_BlitKeyed)->MinTime(0.5);
BENCHMARK(BM_TintArea)->MinTime(0.5);
BENCHMARK(BM_RegionCopy90Stars)->MinTime(0.5);
BENCHMARK(BM_StretchFullPicture)->MinTime(0.5);
BENCHMARK(BM_StretchFifteenSixteenths)->MinTime(0.5);
BENCHMARK(BM_PutSmoothText20Characters)->MinTime(0.5);

}  // namespace

// The cost of a transition kind's most expensive step on an 800×600 picture, as a ratio to
// one memcpy of that picture measured in the same run (target: 5 at most). Every step of a
// kind is timed; each step keeps its best time over the iterations, and the worst of those
// is the kind's figure. The steps are called directly, without timers or a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "effects/transition_kinds.h"
#include "game/game.h"
#include "gfx/surface.h"
#include "memcpy_baseline.h"

namespace {

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;
// The timed kinds are stepped as a 50 ms timer would step them.
constexpr std::uint32_t kTimedStepMs = 50;

using Clock = std::chrono::steady_clock;

struct Pictures {
  Surface source, destination, output, initial;
  Pictures() {
    for (Surface* s : {&source, &destination, &output, &initial}) s->Create(kWidth, kHeight, 24);
    std::uint32_t state = 12345;
    for (Surface* s : {&source, &initial}) {
      for (std::int32_t y = 0; y < kHeight; ++y) {
        std::uint8_t* row = s->PixelAddress(0, y);
        for (std::int32_t i = 0; i < kWidth * 3; ++i) {
          state = state * 1664525u + 1013904223u;
          row[i] = static_cast<std::uint8_t>(state >> 24);
        }
      }
    }
  }
};

Pictures& ThePictures() {
  static Pictures pictures;
  return pictures;
}

double MemcpySeconds() {
  static const double seconds = MemcpyMedianSeconds(ThePictures().source);
  return seconds;
}

void BM_MemcpyPicture(benchmark::State& state) {
  const Surface& from = ThePictures().source;
  const std::size_t bytes = static_cast<std::size_t>(from.Stride()) * kHeight;
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.Pixels(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyPicture);

void BM_TransitionKind(benchmark::State& state, TransitionKind kind, std::int32_t steps) {
  Pictures& pictures = ThePictures();
  const bool packed = hasMmx;
  std::vector<double> best;
  for (auto _ : state) {
    state.PauseTiming();
    pictures.destination.CopyFrom(pictures.initial);
    TransitionState transition;
    transition.steps = steps;
    transition.source = &pictures.source;
    transition.destination = &pictures.destination;
    transition.output = &pictures.output;
    state.ResumeTiming();
    for (std::size_t i = 0;; ++i) {
      const auto elapsed = static_cast<std::uint32_t>((i + 1) * kTimedStepMs);
      const auto start = Clock::now();
      const StepResult result = RunTransitionStep(kind, transition, packed, elapsed);
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (best.size() <= i) best.push_back(seconds);
      best[i] = std::min(best[i], seconds);
      if (result.complete || i > 1000) break;
    }
  }
  const auto worst = std::max_element(best.begin(), best.end());
  state.counters["worst_step"] = static_cast<double>(worst - best.begin());
  state.counters["worst_step_us"] = *worst * 1e6;
  state.counters["ratio_to_memcpy"] = *worst / MemcpySeconds();
}

struct BenchedKind {
  const char* name;
  TransitionKind kind;
  std::int32_t steps;
};

// The stepped fades at the presents scene's 32 steps; the count does not change a step's
// cost.
const BenchedKind kKinds[] = {
    {"InterlaceReveal", TransitionKind::InterlaceReveal, 0},
    {"InterlaceBlackout", TransitionKind::InterlaceBlackout, 0},
    {"BandReveal", TransitionKind::BandReveal, 0},
    {"BandBlackout", TransitionKind::BandBlackout, 0},
    {"FadeFromBlack", TransitionKind::FadeFromBlack, 32},
    {"CrossFade", TransitionKind::CrossFade, 32},
    {"CrossFadeMmx", TransitionKind::CrossFadeMmx, 32},
    {"FadeToBlack", TransitionKind::FadeToBlack, 32},
    {"TimedCrossFade", TransitionKind::TimedCrossFade, 0},
    {"TimedCrossFadeBack", TransitionKind::TimedCrossFadeBack, 0},
    {"ClockReveal", TransitionKind::ClockReveal, 0},
    {"ClockBlackout", TransitionKind::ClockBlackout, 0},
    {"StarReveal", TransitionKind::StarReveal, 0},
    {"StarBlackout", TransitionKind::StarBlackout, 0},
    {"ZoomIn", TransitionKind::ZoomIn, 0},
    {"ZoomOutBlackout", TransitionKind::ZoomOutBlackout, 0},
    {"TimedCrossFadeMmx", TransitionKind::TimedCrossFadeMmx, 0},
    {"TimedCrossFadeBackMmx", TransitionKind::TimedCrossFadeBackMmx, 0},
};

[[maybe_unused]] const bool kRegistered = [] {
  for (const BenchedKind& k : kKinds) {
    benchmark::RegisterBenchmark((std::string("BM_TransitionKind/") + k.name).c_str(),
                                 BM_TransitionKind, k.kind, k.steps)
        ->Iterations(12)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

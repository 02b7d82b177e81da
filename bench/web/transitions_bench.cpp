// The transitions and the presents scene timed on the page's clock, for bench/web_figures.sh:
// a program linked as the game is (the browser backend, its page, Asyncify) that opens the
// game's window and, from its idle passes as a scene would, runs every transition kind on
// 800×600 pictures by its own timer, then the presents scene itself (its white pause, the
// logo fading in while it animates) on its 640×480 frame. Each run notes the page's clock
// (performance.now()) when it starts and at the first idle pass that finds it over, the
// moment a scene of the game moves on. Every kind takes the period the game's scene
// changes ask (50 ms, high resolution). Without MMX, which the browser never reports, kinds
// 7, 19 and 20 run as the game runs them there (7 as 6, 19 and 20 over at their first
// tick); each is then run once more with the packed blend, as on a processor with MMX.
//
// Prints, one line each:
//   packed <0|1>                               whether the processor has the packed blend
//   timedMs <ms>                               the timed cross-fades' duration
//   kind <n> <steps> <period> <packed> <timed> <round> <ms>
//                                              steps: the ticks a full run takes; timed: a
//                                              kind that follows the clock (IsTimedKind)
//   presents <round> <fade ms> <whole ms>      the fade alone, and from the white on
// then "done".
#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/idle_pass.h"
#include "bench/noise_picture.h"
#include "effects/cpu_features.h"
#include "effects/screen_transition.h"
#include "effects/transition_kinds.h"
#include "game/game.h"
#include "gfx/surface.h"
#include "platform/files/host_paths.h"
#include "platform/platform.h"
#include "support/quiet_sink.h"

namespace {

constexpr std::int32_t kWidth = 800;
constexpr std::int32_t kHeight = 600;
constexpr std::int32_t kPresentsWidth = 640;
constexpr std::int32_t kPresentsHeight = 480;
// The period the title and the table ask of their transitions.
constexpr std::uint32_t kPeriodMs = 50;
// Each run is repeated: the figures take the median, which also leaves out the first
// round's compiling of the module's hot paths.
constexpr int kRounds = 3;
// The first frame's paint has the page register the offline cache: the runs begin after it.
constexpr std::uint32_t kSettleMs = 1000;

double Now() { return emscripten_get_now(); }

// A smooth picture, so that a screenshot tells the source from the noise it replaces.
void FillGradient(Surface& surface) {
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    std::uint8_t* pixel = surface.PixelAddress(0, y);
    for (std::int32_t x = 0; x < surface.Width(); ++x, pixel += 3) {
      pixel[0] = std::uint8_t(255 * x / surface.Width());
      pixel[1] = std::uint8_t(255 * y / surface.Height());
      pixel[2] = 160;
    }
  }
}

struct Run {
  TransitionKind kind = TransitionKind::None;  // None: the presents scene
  bool packed = false;
  int round = 0;
  std::int32_t steps = 0;  // ticks a full run takes, counted by stepping it beforehand
};

// The window takes no input: only its idle passes and its picture matter.
class Bench : public QuietSink {
 public:
  Bench() {
    for (Surface* s : {&initial, &source, &destination, &output}) s->Create(kWidth, kHeight, 24);
    presentsFrame.Create(kPresentsWidth, kPresentsHeight, 24);
    FillNoise(initial, 1);
    FillGradient(source);
    const bool detected = hasMmx;
    std::vector<Run> kinds;
    for (std::int32_t n = 1; n <= 20; ++n) {
      const auto kind = static_cast<TransitionKind>(n);
      if (!IsKnownTransitionKind(kind)) continue;
      kinds.push_back({kind, detected});
      const bool hasPackedPath = kind == TransitionKind::CrossFadeMmx ||
                                 kind == TransitionKind::TimedCrossFadeMmx ||
                                 kind == TransitionKind::TimedCrossFadeBackMmx;
      if (hasPackedPath && !detected) kinds.push_back({kind, true});
    }
    for (Run& run : kinds) run.steps = StepsOf(run);
    for (int round = 1; round <= kRounds; ++round) {
      for (Run run : kinds) {
        run.round = round;
        runs.push_back(run);
      }
      runs.push_back({TransitionKind::None, detected, round});
    }
    std::printf("packed %d\ntimedMs %u\n", detected ? 1 : 0, unsigned(kTimedCrossFadeMs));
  }

  void OnCreate(platform::WindowHandle created) override { window = created; }

  platform::PixelView FrameBuffer() const override {
    const Surface& shown = *Shown();
    return {shown.Pixels(), shown.Width(), shown.Height(), shown.Stride()};
  }

  platform::NextIdlePass OnIdle() override {
    switch (phase) {
      case Phase::Settle:
        phase = Phase::Prepare;
        return platform::NextIdlePass::AtTime(platform::MillisecondClock() + kSettleMs);
      case Phase::Prepare:
        return Prepare();
      case Phase::Kind:
        return PollKind();
      case Phase::Presents:
        return PollPresents();
    }
    return platform::NextIdlePass::OnActivity();
  }

 private:
  enum class Phase { Settle, Prepare, Kind, Presents };

  // The number of steps a full run of `run` takes (its ticks), stepped on its own pictures
  // as the timer would step it.
  std::int32_t StepsOf(const Run& run) {
    destination.CopyFrom(initial);
    TransitionState state;
    state.source = &source;
    state.destination = &destination;
    state.output = &output;
    for (std::int32_t steps = 1;; ++steps) {
      const auto elapsed = static_cast<std::uint32_t>(steps) * kPeriodMs;
      if (RunTransitionStep(run.kind, state, run.packed, elapsed).complete) return steps;
    }
  }

  const Surface* Shown() const {
    if (phase == Phase::Presents) return &presentsFrame;
    if (current < runs.size() && IsTimedKind(runs[current].kind)) return &output;
    return &destination;
  }

  // The picture the run starts from is put on the screen first, outside the timing; the
  // run starts at the next pass.
  platform::NextIdlePass Prepare() {
    if (current >= runs.size()) {
      std::printf("done\n");
      platform::Quit(0);
      return platform::NextIdlePass::OnActivity();
    }
    const Run& run = runs[current];
    if (run.kind == TransitionKind::None) return StartPresents();
    if (!shownFirst) {
      SizeWindow(kWidth, kHeight);
      destination.CopyFrom(initial);
      output.CopyFrom(initial);
      platform::InvalidateAll(window);
      shownFirst = true;
      return platform::NextIdlePass::Soon();
    }
    hasMmx = run.packed;
    startedAt = Now();
    transition.Start(window, run.kind, &source, &destination, kPeriodMs, true, 0, &output);
    phase = Phase::Kind;
    return platform::NextIdlePass::OnActivity();
  }

  platform::NextIdlePass PollKind() {
    if (transition.IsRunning()) return platform::NextIdlePass::OnActivity();
    const double ms = Now() - startedAt;
    const Run& run = runs[current];
    std::printf("kind %d %d %u %d %d %d %.3f\n", int(run.kind), int(run.steps), unsigned(kPeriodMs),
                run.packed ? 1 : 0, IsTimedKind(run.kind) ? 1 : 0, run.round, ms);
    return Next();
  }

  // The presents scene as the game runs it, from its first step, driven by the game's own
  // idle pass, until it hands over to the title.
  platform::NextIdlePass StartPresents() {
    hasMmx = runs[current].packed;
    SizeWindow(kPresentsWidth, kPresentsHeight);
    if (!game) game = std::make_unique<Game>();
    game->mainWindow = window;
    game->frameBuffer = &presentsFrame;
    game->sceneId = ScenePresents;
    game->sceneStep = 0;
    phase = Phase::Presents;
    fadeStartedAt = -1;
    startedAt = Now();
    return PollPresents();
  }

  platform::NextIdlePass PollPresents() {
    const double passAt = Now();
    const platform::NextIdlePass next = RunIdlePass(*game);
    if (fadeStartedAt < 0 && game->transition.IsRunning()) fadeStartedAt = Now();
    if (game->sceneId == ScenePresents) return next;
    std::printf("presents %d %.3f %.3f\n", runs[current].round, passAt - fadeStartedAt,
                passAt - startedAt);
    return Next();
  }

  // A new size clears the canvas: only a change of picture size sets it.
  void SizeWindow(std::int32_t width, std::int32_t height) {
    if (windowSize.cx == width && windowSize.cy == height) return;
    if (platform::SetClientSizeKeepingCentre(window, width, height)) windowSize = {width, height};
  }

  platform::NextIdlePass Next() {
    ++current;
    shownFirst = false;
    phase = Phase::Prepare;
    return platform::NextIdlePass::Soon();
  }

  Surface initial, source, destination, output, presentsFrame;
  ScreenTransition transition;
  std::unique_ptr<Game> game;
  std::vector<Run> runs;
  std::size_t current = 0;
  Phase phase = Phase::Settle;
  bool shownFirst = false;
  double startedAt = 0;
  double fadeStartedAt = -1;
  platform::WindowHandle window = nullptr;
  TextSize windowSize{kWidth, kHeight};  // as main sets it
};

}  // namespace

int main() {
  // The presents' artwork as the site unpacks it; the Game keeps its ranking in the
  // working folder, which is the page's memory here.
  SetArtworkFolder("/tobimeku/res");
  chdir("/home/web_user");
  Bench bench;
  const platform::WindowDescription description{"transitions", nullptr, 0};
  const platform::WindowHandle window = platform::CreateMainWindow(bench, description);
  if (window == nullptr) return 1;
  platform::SetClientSizeKeepingCentre(window, kWidth, kHeight);
  platform::CentreOnDesktopAndShow(window);
  platform::InvalidateAll(window);
  return platform::RunMessageLoop();
}

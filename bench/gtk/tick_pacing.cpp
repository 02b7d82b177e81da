// Tick pacing in the real loop of the backend it is linked with (GTK; Win32 in the
// Windows build, run under Wine): how long the presents logo's 24 frames, the presents
// fade's 32 steps and a minute of the game clock take when driven by the game's own timers,
// each tick doing the drawing work of its scene (a whole-picture blend). Run under a
// display (Xvfb is fine):  tobimeku_tick_pacing [clock-seconds]
#include <cstdio>
#include <cstdlib>

#include "gfx/surface.h"
#include "platform/platform.h"
#include "timing/periodic_timer.h"

namespace {

// Counts ticks, draws a blend per tick, and ends the loop after the last one.
class PacedWork : public PeriodicTimer {
 public:
  PacedWork(int ticks, bool draw) : ticksLeft(ticks), draw(draw) {
    for (Surface* s : {&from, &to, &out}) s->Create(640, 480, 24);
  }
  void OnTick() override {
    if (draw) out.CopyBlended(from, to, 128);
    if (--ticksLeft == 0) {
      StopTimer();
      platform::Quit(0);
    }
  }

 private:
  int ticksLeft;
  bool draw;
  Surface from, to, out;
};

// Milliseconds that `ticks` ticks of a timer asked for `period` ms take in the loop.
double Measure(std::uint32_t period, bool highResolution, int ticks, bool draw) {
  PacedWork work(ticks, draw);
  const std::uint32_t start = platform::MillisecondClock();
  work.StartTimer(nullptr, period, highResolution);
  platform::RunMessageLoop();
  return double(platform::MillisecondClock() - start);
}

void Report(const char* what, double measured, double nominal) {
  std::printf("%-34s %8.1f ms  nominal %8.1f ms  ratio %.4f\n", what, measured, nominal,
              measured / nominal);
}

}  // namespace

int main(int argc, char** argv) {
  const int clockSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
  // The first loop also brings up the toolkit; keep that out of the figures.
  Measure(10, true, 1, false);
  // Frame 0 shows at start; the other 23 follow at 90 % of 1000 / 24 ms.
  Report("presents logo, 23 ticks of 41 ms", Measure(41, true, 23, true), 23 * 36.0);
  Report("presents fade, 32 ticks of 40 ms", Measure(40, true, 32, true), 32 * 36.0);
  Report("game clock, one tick a second", Measure(1000, true, clockSeconds, false),
         clockSeconds * 1000.0);
  return 0;
}

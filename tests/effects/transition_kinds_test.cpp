// Every kind run to completion on the headless clock at both picture sizes: how many
// ticks it takes and the picture it leaves.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "effects/screen_transition.h"
#include "transition_fixture.h"

namespace {

// Runs each row of kCases to its end at two picture sizes and checks the number of ticks and the
// final pictures. Combine pairs every KindCase with every Size; the test body sets MMX as the row
// asks, starts a CountingTransition and advances the headless clock until it is idle. EndsOn then
// selects how destination and output are judged, using copies taken before the start as the record
// of what an untouched picture looks like.
enum class EndsOn {
  Source,             // the destination shows the source
  Black,              // the destination is black
  SourceFromBelow,    // the packed cross-fade: bytes that rose end one short of the source
  OutputDestination,  // the output shows the destination's picture; destination untouched
  OutputSource,       // the output shows the source's picture; destination untouched
  Untouched,          // neither destination nor output drawn
};

// One expected run. The mmx field is the processor support simulated for the run, not a property
// of the kind, so the same kind can appear with both values and different results. Zero steps
// leaves the number to the transition: CrossFade then takes 8 ticks, against 16 when 16 is passed.
struct KindCase {
  const char* name;
  TransitionKind kind;
  bool mmx;
  std::int32_t steps;
  std::uint32_t period;
  int ticks640x480;
  int ticks800x600;
  EndsOn endsOn;
};

// Lets gtest print a failing case by name. It must stay in the namespace of KindCase to be found
// by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.name; }

using K = TransitionKind;
// Names must be unique, since they become test names. The two band rows pass 64 and 0 steps yet
// expect equal tick counts: the length of a band run follows from the picture height alone.
const KindCase kCases[] = {
    {"InterlaceReveal", K::InterlaceReveal, false, 0, 50, 16, 16, EndsOn::Source},
    {"InterlaceBlackout", K::InterlaceBlackout, false, 0, 50, 16, 16, EndsOn::Black},
    // b bands take b + 7 drawing ticks and one empty one: 15 and 19 bands.
    {"BandReveal", K::BandReveal, false, 64, 50, 23, 27, EndsOn::Source},
    {"BandBlackout", K::BandBlackout, false, 0, 50, 23, 27, EndsOn::Black},
    {"FadeFromBlack", K::FadeFromBlack, false, 0, 50, 8, 8, EndsOn::Source},
    {"CrossFade", K::CrossFade, false, 0, 50, 8, 8, EndsOn::Source},
    {"CrossFade16", K::CrossFade, false, 16, 50, 16, 16, EndsOn::Source},
    {"CrossFadeMmxWithoutMmx", K::CrossFadeMmx, false, 16, 50, 16, 16, EndsOn::Source},
    {"CrossFadeMmx", K::CrossFadeMmx, true, 16, 50, 16, 16, EndsOn::SourceFromBelow},
    {"CrossFadeMmxPresents", K::CrossFadeMmx, true, 32, 40, 32, 32, EndsOn::SourceFromBelow},
    {"FadeToBlack", K::FadeToBlack, false, 0, 50, 8, 8, EndsOn::Black},
    // 2000 ms at a tick every 50 ms.
    {"TimedCrossFade", K::TimedCrossFade, false, 0, 50, 40, 40, EndsOn::OutputDestination},
    {"TimedCrossFadeBack", K::TimedCrossFadeBack, false, 0, 50, 40, 40, EndsOn::OutputSource},
    {"TimedCrossFadeMmx", K::TimedCrossFadeMmx, true, 0, 50, 40, 40, EndsOn::OutputDestination},
    {"TimedCrossFadeBackMmx", K::TimedCrossFadeBackMmx, true, 0, 50, 40, 40, EndsOn::OutputSource},
    {"TimedCrossFadeMmxWithoutMmx", K::TimedCrossFadeMmx, false, 0, 50, 1, 1, EndsOn::Untouched},
    {"TimedCrossFadeBackMmxWithoutMmx", K::TimedCrossFadeBackMmx, false, 0, 50, 1, 1,
     EndsOn::Untouched},
    {"ClockReveal", K::ClockReveal, false, 0, 50, 16, 16, EndsOn::Source},
    {"ClockBlackout", K::ClockBlackout, false, 0, 50, 16, 16, EndsOn::Black},
    {"StarReveal", K::StarReveal, false, 0, 50, 24, 24, EndsOn::Source},
    {"StarBlackout", K::StarBlackout, false, 0, 50, 24, 24, EndsOn::Black},
    {"ZoomIn", K::ZoomIn, false, 0, 50, 16, 16, EndsOn::Source},
    {"ZoomOutBlackout", K::ZoomOutBlackout, false, 0, 50, 16, 16, EndsOn::Black},
};

struct Size {
  std::int32_t width;
  std::int32_t height;
};

class TransitionKindsTest : public ::testing::TestWithParam<std::tuple<KindCase, Size>> {};

TEST_P(TransitionKindsTest, TakesItsTicksAndLeavesItsPicture) {
  const auto& [c, size] = GetParam();
  headless::Reset();
  HeadlessMainWindow window(size.width, size.height);
  ScopedMmx mmx(c.mmx);

  Surface source, destination, output, initialDestination, initialOutput;
  for (Surface* s : {&source, &destination, &output, &initialDestination, &initialOutput}) {
    ASSERT_TRUE(s->Create(size.width, size.height, 24));
  }
  FillPattern(source, 1);
  FillPattern(destination, 2);
  FillPattern(output, 3);
  // Copies must be taken before Start, because the kinds draw straight into destination or output.
  initialDestination.CopyFrom(destination);
  initialOutput.CopyFrom(output);

  // Counts each tick before passing it on, so the closing tick that draws nothing is included in
  // the totals.
  CountingTransition transition;
  ASSERT_TRUE(transition.Start(window.Handle(), c.kind, &source, &destination, c.period, true,
                               c.steps, &output));
  ASSERT_TRUE(transition.IsRunning());
  // Steps of 10 ms divide both periods in the table, 40 and 50 ms, and are shorter than either, so
  // the loop stops before another tick could fall due. The guard allows 100 seconds of headless
  // time, far beyond the 2-second timed fades, and turns a transition that never ends into a
  // failure instead of a hang.
  for (int guard = 0; transition.IsRunning() && guard < 10000; ++guard) headless::Advance(10);
  const int expectedTicks = size.height == 480 ? c.ticks640x480 : c.ticks800x600;
  EXPECT_EQ(transition.ticks, expectedTicks);
  EXPECT_TRUE(headless::RunningTimers().empty());

  switch (c.endsOn) {
    case EndsOn::Source:
      EXPECT_TRUE(SamePicture(destination, source));
      break;
    case EndsOn::Black:
      EXPECT_TRUE(AllBlack(destination));
      break;
    case EndsOn::SourceFromBelow: {
      Surface expected;
      expected.Create(size.width, size.height, 24);
      for (std::int32_t y = 0; y < size.height; ++y) {
        const std::uint8_t* from = initialDestination.PixelAddress(0, y);
        const std::uint8_t* to = source.PixelAddress(0, y);
        std::uint8_t* out = expected.PixelAddress(0, y);
        for (std::int32_t i = 0; i < size.width * 3; ++i) {
          // The packed blend rounds down, so at level 255 a rising byte stops one short: 30 to 200
          // adds 170 × 255 / 256 = 169 and gives 199. A falling byte arrives: 200 to 30 adds
          // -169.3, floored to -170. Subtracting 1 cannot wrap, as a byte above another is at
          // least 1.
          out[i] = from[i] < to[i] ? to[i] - 1 : to[i];
        }
      }
      EXPECT_TRUE(SamePicture(destination, expected));
      break;
    }
    case EndsOn::OutputDestination:
      EXPECT_TRUE(SamePicture(output, initialDestination));
      // The timed kinds only read the destination, even though its picture is the one that the
      // output ends on.
      EXPECT_TRUE(SamePicture(destination, initialDestination));
      break;
    case EndsOn::OutputSource:
      EXPECT_TRUE(SamePicture(output, source));
      EXPECT_TRUE(SamePicture(destination, initialDestination));
      break;
    case EndsOn::Untouched:
      EXPECT_TRUE(SamePicture(output, initialOutput));
      EXPECT_TRUE(SamePicture(destination, initialDestination));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TransitionKindsTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Size{640, 480}, Size{800, 600})),
                         [](const auto& info) {
                           // Joins the case name and the width, as in CrossFade16_640; the width
                           // is needed because each case runs at both sizes.
                           const KindCase& c = std::get<0>(info.param);
                           return std::string(c.name) + "_" +
                                  std::to_string(std::get<1>(info.param).width);
                         });

}  // namespace

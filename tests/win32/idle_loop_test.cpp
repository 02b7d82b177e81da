// The Win32 loop keeps the idle-pass contract: a game at rest gets no passes until
// something happens, a pass that asks for another soon gets it no sooner than 10 ms later,
// and a pass that names a moment gets the next one then and not before.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/shift_jis.h"
#include "platform/common/idle_schedule.h"
#include "platform/platform.h"
#include "support/quiet_sink.h"

namespace {

// Answers each pass with the next of `answers` (the last one repeating) and records the
// clock at every pass.
class PassCountingSink : public QuietSink {
 public:
  platform::NextIdlePass OnIdle() override {
    passTimes.push_back(platform::MillisecondClock());
    const std::size_t index = std::min(passTimes.size(), answers.size()) - 1;
    return answers[index];
  }

  std::vector<platform::NextIdlePass> answers;
  std::vector<std::uint32_t> passTimes;
};

// Ends the loop at its first tick.
class QuitOnTick : public platform::TickReceiver {
 public:
  void OnPlatformTick(std::uint32_t timerId) override {
    platform::StopRepeatingTimer(timerId);
    platform::Quit(0);
  }
};

class Win32IdleLoop : public testing::Test {
 protected:
  void SetUp() override {
    const std::string title = ShiftJis("トビメク");
    window = platform::CreateMainWindow(sink, platform::WindowDescription{title, nullptr, 0});
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { platform::DestroyWindow(window); }

  // Runs the loop for about `milliseconds`; the clock when it started.
  std::uint32_t RunFor(std::uint32_t milliseconds) {
    const std::uint32_t start = platform::MillisecondClock();
    QuitOnTick quitter;
    platform::StartRepeatingTimer(milliseconds, quitter);
    EXPECT_EQ(platform::RunMessageLoop(), 0);
    return start;
  }

  PassCountingSink sink;
  platform::WindowHandle window = nullptr;
};

TEST_F(Win32IdleLoop, AtRestOnlyTheFirstPassRuns) {
  sink.answers = {platform::NextIdlePass::OnActivity()};
  RunFor(300);
  EXPECT_EQ(sink.passTimes.size(), 1u) << "the loop polled a game at rest";
}

TEST_F(Win32IdleLoop, PassesAskedForSoonAreAtLeastTenMillisecondsApart) {
  sink.answers = {platform::NextIdlePass::Soon()};
  RunFor(200);
  ASSERT_GE(sink.passTimes.size(), 2u);
  // The loop reads the clock when it lets a pass start and the sink reads it a moment
  // later, so one pass may see the millisecond turn in between and its gap look 1 ms
  // short; over all passes the spacing must still be the full 10 ms each.
  const std::uint32_t gap = platform::IdleSchedule::kMinimumGapMs;
  for (std::size_t i = 1; i < sink.passTimes.size(); ++i) {
    EXPECT_GE(sink.passTimes[i] - sink.passTimes[i - 1], gap - 1) << "pass " << i;
  }
  const auto passes = static_cast<std::uint32_t>(sink.passTimes.size());
  EXPECT_GE(sink.passTimes.back() - sink.passTimes.front(), gap * (passes - 1) - 1);
}

TEST_F(Win32IdleLoop, APassAtANamedTimeComesThenAndNoneInBetween) {
  const std::uint32_t due = platform::MillisecondClock() + 100;
  sink.answers = {platform::NextIdlePass::AtTime(due), platform::NextIdlePass::OnActivity()};
  RunFor(300);
  ASSERT_EQ(sink.passTimes.size(), 2u);
  EXPECT_GE(std::int32_t(sink.passTimes[1] - due), 0) << "the second pass came early";
}

}  // namespace

// The presents scene on the headless backend: the white pause, the logo's frames while the
// picture fades in, the hand-over to the title, and a click that cuts the fade short. The
// artwork is replaced by pictures whose every logo frame has its own colour.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/image_writers.h"
#include "platform/files/host_paths.h"
#include "support/game_harness.h"
#include "support/picture_fixture.h"

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kName = 0x804020;
constexpr int kFrames = 24;
constexpr Rect kLogoRect{120, 185, 200, 245};
constexpr std::int32_t kLogoCentreX = 160, kLogoCentreY = 215;
constexpr std::int32_t kNameX = 200, kNameY = 190;
constexpr std::uint32_t kTickMs = 36;  // both the logo (41 ms) and the fade (40 ms)

Colour FrameColour(int k) { return MakeColour(static_cast<std::uint8_t>(10 * k), 40, 200); }

test_images::Bytes SolidPng(int width, int height, const std::vector<Colour>& bandColours,
                            int bandHeight) {
  test_images::PngPicture picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    const Colour c = bandColours[static_cast<std::size_t>(y / bandHeight)];
    for (int x = 0; x < width; ++x) {
      picture.samples.insert(picture.samples.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
  }
  return test_images::EncodePng(picture);
}

::testing::AssertionResult AllOf(const Surface& surface, Colour colour) {
  for (std::int32_t y = 0; y < surface.Height(); ++y) {
    for (std::int32_t x = 0; x < surface.Width(); ++x) {
      if (PixelAt(surface, x, y) != colour) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << Hex(PixelAt(surface, x, y));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class PresentsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto res = harness.Directory().Path() / "res";
    std::vector<Colour> frames;
    for (int k = 0; k < kFrames; ++k) frames.push_back(FrameColour(k));
    test_images::WriteFile(res / "presents_logo.grk", SolidPng(80, 60 * kFrames, frames, 60));
    test_images::WriteFile(res / "presents_name.grk", SolidPng(100, 40, {kName}, 40));
  }
  Game& TheGame() { return harness.TheGame(); }
  Surface& Screen() { return harness.FrameBuffer(); }
  // One turn of the loop: an idle pass, then 10 ms of timers.
  static void Turn() { headless::Advance(10); }
  // breakArtwork runs after start-up has checked the artwork and before the scene loads it.
  void StartUpAndPassTheWhitePause(void (*breakArtwork)(const std::filesystem::path&) = nullptr) {
    ASSERT_FALSE(harness.StartUp().has_value());
    if (breakArtwork) breakArtwork(harness.Directory().Path() / "res");
    created = headless::Now();
    while (TheGame().sceneStep < 2) Turn();
    headless::ClearInvalidations();
    Turn();  // composes the picture and starts the logo and the fade
    ASSERT_EQ(TheGame().sceneStep, 3);
    composed = headless::Now() - 10;
  }
  std::size_t WholeInvalidations() const {
    std::size_t n = 0;
    for (const auto& i : headless::Invalidations()) n += i.whole ? 1 : 0;
    return n;
  }

  GameHarness harness;
  std::uint32_t created = 0;
  std::uint32_t composed = 0;
};

TEST_F(PresentsSceneTest, StaysWhiteForHalfASecondWhateverIsClicked) {
  ASSERT_FALSE(harness.StartUp().has_value());
  const std::uint32_t created = headless::Now();
  EXPECT_EQ(TheGame().sceneStep, 1);  // step 0 ran while the window was created
  EXPECT_FALSE(headless::MenuItemEnabled(kCommandMenu));
  EXPECT_TRUE(AllOf(Screen(), kWhite));
  while (headless::Now() - created < 500) {
    if (headless::Now() - created == 200) headless::PostClick(320, 240);
    Turn();
    ASSERT_LE(TheGame().sceneStep, 1) << "at " << headless::Now() - created << " ms";
    ASSERT_FALSE(TheGame().transition.IsRunning());
    ASSERT_TRUE(AllOf(Screen(), kWhite)) << "at " << headless::Now() - created << " ms";
  }
  EXPECT_EQ(TheGame().sceneId, ScenePresents);
  Turn();
  EXPECT_EQ(TheGame().sceneStep, 2);
}

// The pause decodes the title's pictures for it, once the white frame has been shown, and
// still ends on time.
TEST_F(PresentsSceneTest, WhitePauseDecodesTheTitlesArtworkAhead) {
  const char* const titleArtwork[] = {".\\res\\title_back.grk", ".\\res\\title_logo.grk",
                                      ".\\res\\title_lumeri.grk", ".\\res\\title_ranking.grk",
                                      ".\\res\\title_end.grk"};
  const auto decodedAhead = [&] {
    int n = 0;
    for (const char* path : titleArtwork) n += TheGame().picturesAhead.Tried(HostPath(path));
    return n;
  };
  ASSERT_FALSE(harness.StartUp().has_value());
  const std::uint32_t created = headless::Now();
  while (headless::Now() - created < 90) Turn();
  EXPECT_EQ(decodedAhead(), 0);
  while (TheGame().sceneStep < 2) Turn();
  EXPECT_EQ(decodedAhead(), 5);
  EXPECT_EQ(headless::Now() - created, 510u);
}

TEST_F(PresentsSceneTest, LogoPlaysItsFramesWhileThePictureFadesInThenTheTitleFollows) {
  // The plain blend ends exactly on the picture (the packed one may end a level short).
  ScopedMmx plainBlend(false);
  StartUpAndPassTheWhitePause();
  EXPECT_GE(composed - created, 500u);
  Game& game = TheGame();
  LogoAnimation& logo = game.logoAnimations[0];
  EXPECT_TRUE(game.transition.IsRunning());
  EXPECT_TRUE(game.transitionSkippable);
  EXPECT_EQ(Hex(PixelAt(game.backBuffer, kNameX + 50, kNameY + 20)), Hex(kName));
  const auto running = headless::RunningTimers();
  ASSERT_EQ(running.size(), 2u);
  EXPECT_EQ(running[0].interval, kTickMs);
  EXPECT_EQ(running[1].interval, kTickMs);

  std::vector<Colour> framesSeen;
  std::uint32_t logoStopped = 0, fadeEnded = 0;
  Colour nameOnScreen = kWhite;
  while (game.transition.IsRunning() && headless::Now() - composed < 3000) {
    const Colour frame = PixelAt(game.backBuffer, kLogoCentreX, kLogoCentreY);
    if (framesSeen.empty() || framesSeen.back() != frame) framesSeen.push_back(frame);
    // The fade only ever moves the screen toward the picture.
    const Colour name = PixelAt(Screen(), kNameX + 50, kNameY + 20);
    EXPECT_LE(RedOf(name), RedOf(nameOnScreen));
    EXPECT_LE(GreenOf(name), GreenOf(nameOnScreen));
    EXPECT_LE(BlueOf(name), BlueOf(nameOnScreen));
    nameOnScreen = name;
    if (logoStopped == 0 && logo.HighResolutionTimerId() == 0) logoStopped = headless::Now();
    Turn();
  }
  fadeEnded = headless::Now();
  ASSERT_FALSE(game.transition.IsRunning());

  std::vector<Colour> expectedFrames;
  for (int k = 0; k < kFrames; ++k) expectedFrames.push_back(FrameColour(k));
  EXPECT_EQ(framesSeen, expectedFrames);
  // The 24th tick stops the logo on its last frame, well before the 32nd step ends the fade.
  EXPECT_GE(logoStopped, composed + 24 * kTickMs);
  EXPECT_LT(logoStopped, composed + 24 * kTickMs + 20);
  EXPECT_GE(fadeEnded, composed + 32 * kTickMs);
  EXPECT_LT(fadeEnded, composed + 32 * kTickMs + 20);

  std::size_t logoFrames = 0;
  for (const auto& i : headless::Invalidations()) logoFrames += i.rect == kLogoRect ? 1 : 0;
  EXPECT_EQ(logoFrames, static_cast<std::size_t>(kFrames + 1));  // 24 frames and the stop
  EXPECT_EQ(WholeInvalidations(), 32u);                          // one per fade step

  EXPECT_EQ(Hex(PixelAt(Screen(), kLogoCentreX, kLogoCentreY)), Hex(FrameColour(23)));
  EXPECT_TRUE(SamePicture(Screen(), game.backBuffer));
  EXPECT_EQ(game.sceneId, ScenePresents);
  Turn();
  EXPECT_EQ(game.sceneId, SceneTitle);
  EXPECT_EQ(game.sceneStep, 0);
  EXPECT_TRUE(headless::RunningTimers().empty());
}

TEST_F(PresentsSceneTest, AClickDuringTheFadeEndsTheSceneEarly) {
  StartUpAndPassTheWhitePause();
  Game& game = TheGame();
  headless::Advance(5 * kTickMs);
  ASSERT_TRUE(game.transition.IsRunning());
  EXPECT_FALSE(SamePicture(Screen(), game.backBuffer));
  headless::PostLeftButtonUp(320, 240);
  headless::Advance(0);
  EXPECT_FALSE(game.transition.IsRunning());
  EXPECT_TRUE(SamePicture(Screen(), game.backBuffer));
  Turn();
  EXPECT_EQ(game.sceneId, SceneTitle);
  EXPECT_EQ(game.sceneStep, 0);
  // The animation was cut short and stopped.
  EXPECT_EQ(game.logoAnimations[0].HighResolutionTimerId(), 0u);
  EXPECT_LT(game.logoAnimations[0].frameIndex, kFrames);
  EXPECT_TRUE(headless::RunningTimers().empty());
}

// Start-up refuses such files; one that breaks after the check still leaves the scene
// working, on white.
TEST_F(PresentsSceneTest, UnreadableArtworkFadesInPlainWhite) {
  StartUpAndPassTheWhitePause([](const std::filesystem::path& res) {
    test_images::WriteFile(res / "presents_logo.grk", {'n', 'o', 't'});
    test_images::WriteFile(res / "presents_name.grk", {'n', 'o', 't'});
  });
  while (TheGame().sceneId == ScenePresents && headless::Now() - composed < 3000) Turn();
  EXPECT_EQ(TheGame().sceneId, SceneTitle);
  EXPECT_TRUE(AllOf(Screen(), kWhite));
}

}  // namespace

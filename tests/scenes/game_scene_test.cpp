// The game scene on the headless backend, played by clicking the dealt cards: the table's
// set-up, turning cards, hits and misses, the counters, the clock and the banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/shift_jis.h"
#include "cards/deck.h"
#include "scenes/table_layout.h"
#include "support/game_harness.h"

namespace {

constexpr std::int64_t kDealSecond = 1'700'000'000;

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb PixelAt(const Surface& surface, int x, int y) {
  const std::uint8_t* p = surface.PixelAddress(x, y);
  return Rgb{p[2], p[1], p[0]};
}

// Whether a w × h area of `a` at (ax, ay) holds the same pixels as `b` at (bx, by).
bool SameArea(const Surface& a, int ax, int ay, const Surface& b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!(PixelAt(a, ax + x, ay + y) == PixelAt(b, bx + x, by + y))) return false;
    }
  }
  return true;
}

// The partner of a card: the same rank in the other colour, or the other joker.
std::int32_t PartnerOf(std::int32_t id) {
  if (id == 27) return 28;
  if (id == 28) return 27;
  return id <= 13 ? id + 13 : id - 13;
}

// Where the counters' numbers stand: the box, and the top of the text ending at x 790.
struct CounterSpot {
  const char* name;
  Rect box;
  int textTop;
};
constexpr CounterSpot kTries{"tries", {689, 94, 793, 139}, 104};
constexpr CounterSpot kMisses{"misses", {689, 204, 793, 249}, 214};
constexpr CounterSpot kAccuracy{"accuracy", {689, 314, 793, 359}, 324};
constexpr CounterSpot kCardsLeft{"cards left", {689, 423, 793, 468}, 433};

constexpr Rect kClockBox{697, 547, 766, 580};

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(harness.StartUp().has_value());
    headless::SetCalendarSeconds(kDealSecond);
    frameCentre = Centre(headless::WindowFrame());
    game.sceneId = SceneGame;
    game.sceneStep = 0;
  }

  static std::pair<int, int> Centre(const Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  // Runs the scene until the cards are being revealed.
  void RunToDealTransition() {
    for (int pass = 0; pass < 20 && game.sceneStep < 4; ++pass) headless::Advance(10);
    ASSERT_EQ(game.sceneStep, 4);
    ASSERT_TRUE(game.transition.IsRunning());
  }

  // Runs the scene until the table is ready for play.
  void RunToPlay() {
    for (int pass = 0; pass < 1000 && game.sceneStep < 5; ++pass) headless::Advance(10);
    ASSERT_EQ(game.sceneStep, 5);
    ASSERT_FALSE(game.transition.IsRunning());
  }

  void ClickAt(int x, int y) {
    headless::PostClick(x, y);
    headless::Advance(10);
  }
  void ClickCard(std::int32_t id) {
    const Rect& r = game.cardRects[id];
    ASSERT_FALSE(r.IsZero()) << "card " << id << " is not on the table";
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  bool ShowsFace(std::int32_t id, const Rect& at) const {
    const SuitAndRank face = CardFace(id);
    const Rect from = game.cardAtlas.FaceRect(face.suit, face.rank);
    return SameArea(*game.frameBuffer, at.left, at.top, game.cardAtlas.atlas, from.left, from.top,
                    77, 102);
  }
  bool ShowsFace(std::int32_t id) const { return ShowsFace(id, game.cardRects[id]); }
  bool ShowsBack(const Rect& at) const {
    return SameArea(*game.frameBuffer, at.left, at.top, game.backBuffer, at.left, at.top, 77, 102);
  }
  bool ShowsBack(std::int32_t id) const { return ShowsBack(game.cardRects[id]); }

  // The counter box as it must look: the empty box of the back buffer with `utf8` drawn
  // black in the 26-pixel gothic, right-aligned at x 790.
  void ExpectCounterShows(const CounterSpot& spot, const char* utf8) {
    SCOPED_TRACE(testing::Message() << spot.name << " should show " << utf8);
    Surface expected;
    ASSERT_TRUE(expected.Create(800, 600, 24));
    expected.CopyFrom(game.backBuffer);
    ASSERT_TRUE(expected.MakeFont(ShiftJis("ＭＳ ゴシック"), 26));
    const std::string text = ShiftJis(utf8);
    expected.PutSmoothText(790 - expected.MeasureText(text).cx, spot.textTop, text, 0, kGlyphGray4);
    const Rect& b = spot.box;
    EXPECT_TRUE(
        SameArea(*game.frameBuffer, b.left, b.top, expected, b.left, b.top, b.Width(), b.Height()));
  }

  bool TimerRunsWithInterval(std::uint32_t interval) const {
    const auto timers = headless::RunningTimers();
    return std::any_of(timers.begin(), timers.end(),
                       [&](const headless::TimerRecord& t) { return t.interval == interval; });
  }

  GameHarness harness;
  Game& game = harness.TheGame();
  std::pair<int, int> frameCentre;
};

}  // namespace

TEST_F(GameSceneTest, SetUpGrowsTheWindowAroundItsCentreAndEnablesTheMenuItem) {
  EXPECT_FALSE(headless::MenuItemEnabled(kCommandMenu));
  headless::Advance(10);
  EXPECT_EQ(game.sceneStep, 1);
  EXPECT_TRUE(headless::MenuItemEnabled(kCommandMenu));
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{800, 600}));
  EXPECT_EQ(Centre(headless::WindowFrame()), frameCentre);
  EXPECT_EQ(game.frameBuffer->Width(), 800);
  EXPECT_EQ(game.frameBuffer->Height(), 600);
  EXPECT_EQ(game.buttons.Columns(), 801);
  EXPECT_EQ(game.buttons.Rows(), 601);
  EXPECT_EQ(game.cardAtlas.atlas.Width(), 693);
  EXPECT_EQ(game.backBuffer.Width(), 800);
  EXPECT_TRUE(headless::ShownMessageBoxes().empty());
}

TEST_F(GameSceneTest, AWindowThatCannotGrowEndsTheProgramWithAWarning) {
  headless::FailNextClientSizeChange();
  headless::AnswerNextMessageBox(platform::MessageAnswer::Ok);
  headless::Advance(10);
  ASSERT_EQ(headless::ShownMessageBoxes().size(), 1u);
  const headless::ShownMessageBox& box = headless::ShownMessageBoxes()[0];
  EXPECT_EQ(box.text, "クライアント領域調整に失敗しました");
  EXPECT_EQ(box.caption, "トビメク");
  EXPECT_EQ(box.icon, platform::MessageIcon::Warning);
  EXPECT_FALSE(headless::WindowExists());
  EXPECT_TRUE(headless::QuitCalled());
}

TEST_F(GameSceneTest, TheReadyTableShowsBacksAndTheStartingCounters) {
  RunToPlay();
  for (std::int32_t id = 1; id <= kCardCount; ++id) {
    EXPECT_TRUE(ShowsBack(id)) << id;
    EXPECT_EQ(CardAt(game, game.cardRects[id].left, game.cardRects[id].top), id);
  }
  // The backs come from the parts image, not from the background under them.
  EXPECT_TRUE(SameArea(game.backBuffer, 18, 24, game.art1, 0, 170, 77, 102));
  ExpectCounterShows(kTries, "0回");
  ExpectCounterShows(kMisses, "0回");
  ExpectCounterShows(kAccuracy, "0％");
  ExpectCounterShows(kCardsLeft, "28枚");
  EXPECT_TRUE(game.acceptTableClicks);
  EXPECT_TRUE(game.firstClickPending);
  EXPECT_TRUE(game.banner.IsRunning());
}

TEST_F(GameSceneTest, FourteenHitsWithoutAMissClearTheTable) {
  RunToPlay();
  const std::int32_t firstCards[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 27};
  for (std::int32_t id : firstCards) {
    SCOPED_TRACE(id);
    const Rect first = game.cardRects[id];
    const Rect second = game.cardRects[PartnerOf(id)];
    ClickCard(id);
    EXPECT_TRUE(ShowsFace(id));
    ClickCard(PartnerOf(id));
    // Both taken: darkened towards red (the face's white corner becomes (255, 191, 191))
    // and no longer clickable.
    for (const Rect& r : {first, second}) {
      EXPECT_EQ(PixelAt(*game.frameBuffer, r.left + 1, r.top + 1), (Rgb{255, 191, 191}));
      EXPECT_EQ(CardAt(game, r.left + 10, r.top + 10), 0);
    }
    EXPECT_TRUE(game.cardRects[id].IsZero());
    EXPECT_TRUE(game.cardRects[PartnerOf(id)].IsZero());
    // The hit message is typed at 30 ms a character (a fine timer serves 90 % of it).
    EXPECT_TRUE(TimerRunsWithInterval(27));
  }
  EXPECT_EQ(game.tries, 14);
  EXPECT_EQ(game.misses, 0);
  EXPECT_EQ(game.accuracy, 100.0f);
  EXPECT_EQ(game.cardsLeft, 0);
  ExpectCounterShows(kTries, "14回");
  ExpectCounterShows(kMisses, "0回");
  ExpectCounterShows(kAccuracy, "100％");
  ExpectCounterShows(kCardsLeft, "0枚");
  // The empty table went on to the end of play: the clock stopped and a first place
  // (the ranking starts empty) moved on to name entry.
  EXPECT_EQ(game.sceneStep, 6);
  EXPECT_FALSE(TimerRunsWithInterval(1000));
}

TEST_F(GameSceneTest, ThreeMissesThenAHitCountFourTriesThreeMissesAndAQuarter) {
  RunToPlay();
  for (auto [a, b] : {std::pair{1, 2}, std::pair{3, 4}, std::pair{5, 6}}) {
    ClickCard(a);
    ClickCard(b);
    EXPECT_TRUE(ShowsFace(a));
    EXPECT_TRUE(ShowsFace(b));
    // A miss is typed at half speed.
    EXPECT_TRUE(TimerRunsWithInterval(60));
  }
  ExpectCounterShows(kTries, "3回");
  ExpectCounterShows(kMisses, "3回");
  ExpectCounterShows(kAccuracy, "0％");
  ExpectCounterShows(kCardsLeft, "28枚");
  ClickCard(7);
  ClickCard(PartnerOf(7));
  EXPECT_EQ(game.tries, 4);
  EXPECT_EQ(game.misses, 3);
  EXPECT_EQ(game.accuracy, 25.0f);
  EXPECT_EQ(game.cardsLeft, 26);
  ExpectCounterShows(kTries, "4回");
  ExpectCounterShows(kMisses, "3回");
  ExpectCounterShows(kAccuracy, "25％");
  ExpectCounterShows(kCardsLeft, "26枚");
  EXPECT_EQ(game.sceneStep, 5);
}

TEST_F(GameSceneTest, AClickDuringTheDealOnlyFinishesTheReveal) {
  // As after an earlier game, releases are already being kept as table clicks.
  game.acceptTableClicks = true;
  RunToDealTransition();
  const Rect slot0 = SlotRect(0);
  headless::PostClick(slot0.left + 30, slot0.top + 30);
  headless::Advance(10);
  EXPECT_FALSE(game.transition.IsRunning());
  headless::Advance(10);
  EXPECT_EQ(game.sceneStep, 5);
  EXPECT_EQ(game.openCard, 0);
  EXPECT_EQ(game.tries, 0);
  EXPECT_TRUE(game.firstClickPending);
  for (std::int32_t id = 1; id <= kCardCount; ++id) EXPECT_TRUE(ShowsBack(id)) << id;
}

TEST_F(GameSceneTest, AClickOnTheOpenCardDoesNothing) {
  RunToPlay();
  ClickCard(4);
  ClickCard(4);
  EXPECT_EQ(game.openCard, 4);
  EXPECT_EQ(game.tries, 0);
  EXPECT_TRUE(ShowsFace(4));
  ExpectCounterShows(kTries, "0回");
  ClickCard(PartnerOf(4));
  EXPECT_EQ(game.tries, 1);
  EXPECT_EQ(game.misses, 0);
  EXPECT_EQ(game.cardsLeft, 26);
}

TEST_F(GameSceneTest, ClicksOffTheCardsAndOnTakenCardsDoNothing) {
  RunToPlay();
  ClickCard(9);
  ClickCard(PartnerOf(9));
  const Rect taken = SlotRect(std::find(game.deck, game.deck + kCardCount, 9) - game.deck);
  ClickCard(1);
  const std::pair<int, int> nowhere[] = {{5, 5},     {96, 60},   {50, 127},
                                         {740, 300}, {400, 560}, {taken.left + 5, taken.top + 5}};
  for (auto [x, y] : nowhere) {
    ClickAt(x, y);
    EXPECT_EQ(game.openCard, 1) << x << ", " << y;
    EXPECT_EQ(game.tries, 1);
    EXPECT_EQ(game.clickX, 0);
  }
  EXPECT_TRUE(ShowsFace(1));
}

TEST_F(GameSceneTest, TheClockStartsWithTheFirstCardAndShowsOneASecondLater) {
  RunToPlay();
  ClickAt(5, 5);  // the frame: no card
  EXPECT_TRUE(game.firstClickPending);
  EXPECT_FALSE(TimerRunsWithInterval(1000));
  ClickCard(11);
  EXPECT_FALSE(game.firstClickPending);
  EXPECT_TRUE(TimerRunsWithInterval(1000));
  const Rect& c = kClockBox;
  headless::Advance(980);
  EXPECT_EQ(game.clock.seconds, 0);
  EXPECT_TRUE(SameArea(*game.frameBuffer, c.left, c.top, game.backBuffer, c.left, c.top, c.Width(),
                       c.Height()));
  headless::Advance(30);
  EXPECT_EQ(game.clock.seconds, 1);
  EXPECT_FALSE(SameArea(*game.frameBuffer, c.left, c.top, game.backBuffer, c.left, c.top, c.Width(),
                        c.Height()));
}

TEST_F(GameSceneTest, AMissIsTurnedBackByTheNextClickOnACard) {
  struct Case {
    const char* name;
    std::int32_t next;  // the card clicked after the miss of cards 1 and 2
  };
  for (const Case& c : {Case{"another card", 3}, Case{"the miss's first card", 1},
                        Case{"the miss's second card", 2}}) {
    SCOPED_TRACE(c.name);
    // Each case deals afresh (the same second deals the same table).
    game.sceneStep = 0;
    RunToPlay();
    ClickCard(1);
    ClickCard(2);
    EXPECT_TRUE(ShowsFace(1));
    EXPECT_TRUE(ShowsFace(2));
    EXPECT_EQ(game.missRect, game.cardRects[2]);
    EXPECT_EQ(game.missFirstCard, 1);
    // A click beside the cards leaves the miss face up.
    ClickAt(5, 5);
    EXPECT_TRUE(ShowsFace(1));
    EXPECT_TRUE(ShowsFace(2));
    ClickCard(c.next);
    for (std::int32_t id : {1, 2, 3}) {
      if (id == c.next) {
        EXPECT_TRUE(ShowsFace(id)) << id;
      } else {
        EXPECT_TRUE(ShowsBack(id)) << id;
      }
    }
    EXPECT_EQ(game.openCard, c.next);
    EXPECT_TRUE(game.missRect.IsZero());
    EXPECT_EQ(game.missFirstCard, 0);
    EXPECT_EQ(game.tries, 1);
  }
}

TEST_F(GameSceneTest, AContinuedGameDealsAFreshTableInTheSameWindow) {
  RunToPlay();
  const Rect frame = headless::WindowFrame();
  ClickCard(5);
  ClickCard(PartnerOf(5));  // a pair taken
  ClickCard(1);
  ClickCard(2);        // and a miss left face up
  game.sceneStep = 0;  // as the continue question's Yes leaves it
  RunToPlay();
  EXPECT_EQ(headless::WindowFrame(), frame);
  EXPECT_EQ(headless::ClientSizeNow(), (TextSize{800, 600}));
  for (std::int32_t id = 1; id <= kCardCount; ++id) EXPECT_TRUE(ShowsBack(id)) << id;
  EXPECT_EQ(game.cardsLeft, 28);
  EXPECT_TRUE(game.missRect.IsZero());
  EXPECT_TRUE(game.firstClickPending);
  ExpectCounterShows(kTries, "0回");
  ExpectCounterShows(kMisses, "0回");
  ExpectCounterShows(kAccuracy, "0％");
  ExpectCounterShows(kCardsLeft, "28枚");
}

// The pictures the browser tests expect on the site's canvas: the same core on the headless
// backend, driven through the clicks the browser tests make, each frame buffer written as a
// binary PPM (RGB, top row first) once the scene has come to rest:
//   title.ppm       the title after its fade-in, the pointer never over it
//   ranking.ppm     the ranking view, opened by a click on its button
//   table.ppm       the table dealt by the calendar second, the ready message typed
//   table-pair.ppm  the same table once the first pair (lowest pair key) has been taken
// It also prints the ranking it loaded, one place a line: rank, name (UTF-8), points,
// seconds and accuracy, apart by tabs.
//   tobimeku_scene_frames <output folder> <calendar second> [record file]
// With a record file, the game starts with it as its record.rck.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/shift_jis.h"
#include "cards/deck.h"
#include "scenes/table_layout.h"
#include "support/game_harness.h"

namespace fs = std::filesystem;

namespace {

// The title's buttons and the ranking view's "ＯＫ", where the browser tests click them.
constexpr std::int32_t kButtonX = 320;
constexpr std::int32_t kStartY = 175;
constexpr std::int32_t kRankingY = 275;
constexpr std::int32_t kRankingOkY = 410;

constexpr std::uint32_t kPatienceMs = 60000;
// Rest: what the scene does after its steps (a button's look, a message still typing) has
// long been done by then.
constexpr std::uint32_t kRestMs = 2000;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "tobimeku_scene_frames: %s\n", what.c_str());
  std::exit(1);
}

void AdvanceUntil(const std::string& what, const std::function<bool()>& done) {
  for (std::uint32_t waited = 0; !done(); waited += 10) {
    if (waited > kPatienceMs) Fail(what + " did not happen within a minute of virtual time");
    headless::Advance(10);
  }
}

bool InTitleMenu(const Game& game) {
  return game.sceneId == SceneTitle && game.sceneStep == 2 && !game.transition.IsRunning();
}

bool AtRestInPlay(const Game& game) {
  return game.sceneId == SceneGame && game.sceneStep == 5 && !game.transition.IsRunning() &&
         !game.banner.IsRunning();
}

void Click(std::int32_t x, std::int32_t y) {
  headless::PostClick(x, y);
  headless::Advance(10);
}

void ClickSlot(int slot) {
  const Rect rect = SlotRect(slot);
  Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void WriteFrame(const Surface& frame, const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << frame.Width() << ' ' << frame.Height() << "\n255\n";
  std::vector<char> row(std::size_t(frame.Width()) * 3);
  for (std::int32_t y = 0; y < frame.Height(); ++y) {
    for (std::int32_t x = 0; x < frame.Width(); ++x) {
      const std::uint8_t* bgr = frame.PixelAddress(x, y);
      row[std::size_t(x) * 3] = char(bgr[2]);
      row[std::size_t(x) * 3 + 1] = char(bgr[1]);
      row[std::size_t(x) * 3 + 2] = char(bgr[0]);
    }
    out.write(row.data(), std::streamsize(row.size()));
  }
  if (!out) Fail("could not write " + path.string());
}

// The first pair of the deal as tobimeku_deal_pairs prints it: the lowest pair key's slots.
std::vector<int> FirstPairSlots(std::int64_t second) {
  const auto order = DealOrder(second);
  std::map<std::int32_t, std::vector<int>> slotsByPair;
  for (int slot = 0; slot < int(order.size()); ++slot)
    slotsByPair[PairKey(order[std::size_t(slot)])].push_back(slot);
  return slotsByPair.begin()->second;
}

void PrintRanking(const RankingTable& ranking) {
  for (int place = 0; place < kRankingPlaces; ++place) {
    const RankingEntry& entry = ranking.entries[std::size_t(place)];
    const std::string name =
        ShiftJisToUtf8(std::string_view(entry.name, strnlen(entry.name, kRankingNameSize)));
    std::printf("%d\t%s\t%d\t%d\t%d\n", place + 1, name.c_str(), int(entry.points),
                int(entry.clearSeconds), int(entry.accuracy));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <output folder> <calendar second> [record file]\n", argv[0]);
    return 2;
  }
  const fs::path output = fs::absolute(argv[1]);
  const std::int64_t second = std::strtoll(argv[2], nullptr, 10);
  const std::optional<fs::path> record =
      argc == 4 ? std::optional(fs::absolute(argv[3])) : std::nullopt;
  fs::create_directories(output);

  GameHarness harness(GameHarness::Artwork::Present, [&] {
    if (record) fs::copy_file(*record, "record.rck");
  });
  headless::SetCalendarSeconds(second);
  if (harness.StartUp().has_value()) Fail("the game ended during start-up");
  Game& game = harness.TheGame();
  PrintRanking(game.ranking);

  AdvanceUntil("the title's menu", [&] { return InTitleMenu(game); });
  headless::Advance(kRestMs);
  WriteFrame(harness.FrameBuffer(), output / "title.ppm");

  Click(kButtonX, kRankingY);
  AdvanceUntil("the ranking view",
               [&] { return game.sceneId == SceneTitle && game.sceneStep == 4; });
  headless::Advance(kRestMs);
  WriteFrame(harness.FrameBuffer(), output / "ranking.ppm");

  Click(kButtonX, kRankingOkY);
  AdvanceUntil("the title after the ranking view", [&] { return InTitleMenu(game); });
  Click(kButtonX, kStartY);
  AdvanceUntil("the dealt table at rest", [&] { return AtRestInPlay(game); });
  headless::Advance(kRestMs);
  WriteFrame(harness.FrameBuffer(), output / "table.ppm");

  const std::vector<int> pair = FirstPairSlots(second);
  for (int slot : pair) ClickSlot(slot);
  AdvanceUntil("the first pair taken", [&] { return game.cardsLeft == kCardCount - 2; });
  AdvanceUntil("the hit message typed", [&] { return AtRestInPlay(game); });
  headless::Advance(kRestMs);
  WriteFrame(harness.FrameBuffer(), output / "table-pair.ppm");

  if (!headless::ShownMessageBoxes().empty()) Fail("a message box opened on the way");
  harness.EndProgram();
  return 0;
}

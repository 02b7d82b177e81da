// A record file for the browser tests: a ranking whose places bear the names given, as
// the game saves it.
//   tobimeku_record_file <record file to write> [--from <record file>] <name (UTF-8)>...
// The first name takes the first place, and so on (five at most). Each place's results are
// made up but ordered; with --from, they are that record file's, and the places no name is
// given for keep their names too.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "base/shift_jis.h"
#include "ranking/ranking_table.h"

int main(int argc, char** argv) {
  const bool from = argc > 3 && std::string_view(argv[2]) == "--from";
  const int firstName = from ? 4 : 2;
  if (argc <= firstName || argc > firstName + kRankingPlaces) {
    std::fprintf(stderr, "usage: %s <record file> [--from <record file>] <name>... (one to five)\n",
                 argv[0]);
    return 2;
  }
  RankingTable table;
  RecordBuffer buffer;
  if (!from) {
    table.SetDefaults();
  } else if (!table.Load(buffer, argv[3])) {
    std::fprintf(stderr, "%s is no record file\n", argv[3]);
    return 1;
  }
  for (int place = 0; place < argc - firstName; ++place) {
    const std::optional<std::string> name = TryUtf8ToShiftJis(argv[firstName + place]);
    if (!name) {
      std::fprintf(stderr, "%s is no Shift-JIS text\n", argv[firstName + place]);
      return 1;
    }
    const int rank = place + 1;
    if (!from) table.Insert(rank, 1000 - 100 * place, 30 + place, 90 - place);
    table.SetName(rank, *name);
  }
  if (!table.Save(buffer, argv[1])) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// The cost the start-up check adds: reading the nine artwork files' headers (the committed
// artwork, from the source tree) against decoding all nine pictures, as the scenes later
// do. The check must stay a small fraction of start-up.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/artwork_check.h"
#include "gfx/surface.h"
#include "platform/files/host_paths.h"

namespace {

// The check works in the working directory, as the game does.
class InSourceTree {
 public:
  InSourceTree() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(TOBIMEKU_SOURCE_DIR);
  }
  ~InSourceTree() { std::filesystem::current_path(previous); }

 private:
  std::filesystem::path previous;
};

void BM_ArtworkCheckNineHeaders(benchmark::State& state) {
  InSourceTree here;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ArtworkPresent());
    benchmark::DoNotOptimize(FirstUnusableArtwork());
  }
}
BENCHMARK(BM_ArtworkCheckNineHeaders)->Unit(benchmark::kMicrosecond);

void BM_DecodeNinePictures(benchmark::State& state) {
  InSourceTree here;
  Surface surface;
  for (auto _ : state) {
    for (const ArtworkFile& file : kArtworkFiles) {
      const std::string path = HostPath(file.path);
      benchmark::DoNotOptimize(file.format == PictureFormat::Png ? surface.LoadPng(path.c_str())
                                                                 : surface.LoadJpeg(path.c_str()));
    }
  }
}
BENCHMARK(BM_DecodeNinePictures)->Unit(benchmark::kMicrosecond);

}  // namespace

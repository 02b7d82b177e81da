#include "gfx/pictures_ahead.h"

#include <algorithm>
#include <cstring>

#include "platform/files/host_files.h"

namespace {

// Artwork files are tens of kilobytes; a larger one is simply decoded when it is loaded.
constexpr std::size_t kLargestKeptFile = 16u * 1024 * 1024;

bool LoadFile(Surface& into, const std::string& path, PictureFormat format) {
  return format == PictureFormat::Png ? into.LoadPng(path.c_str()) : into.LoadJpeg(path.c_str());
}

}  // namespace

PicturesAhead::PicturesAhead() = default;
PicturesAhead::~PicturesAhead() = default;

bool PicturesAhead::Unchanged(const Kept& entry) {
  std::unique_ptr<std::uint8_t[]> now;
  std::size_t size = 0;
  return ReadRegularFile(entry.path, kLargestKeptFile, now, size) == ReadOutcome::Read &&
         size == entry.size && std::memcmp(now.get(), entry.bytes.get(), size) == 0;
}

void PicturesAhead::Decode(const std::string& path, PictureFormat format) {
  if (Tried(path)) return;
  Kept entry{path, format, nullptr, 0, nullptr};
  // The bytes are read before the decoder reads the file, and compared after: a file that
  // changed meanwhile keeps no picture.
  if (ReadRegularFile(path, kLargestKeptFile, entry.bytes, entry.size) == ReadOutcome::Read) {
    auto picture = std::make_unique<Surface>();
    if (LoadFile(*picture, path, format) && Unchanged(entry)) entry.picture = std::move(picture);
  }
  kept.push_back(std::move(entry));
}

bool PicturesAhead::Tried(const std::string& path) const {
  return std::any_of(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
}

bool PicturesAhead::Load(Surface& into, const std::string& path, PictureFormat format) {
  const auto found =
      std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
  if (found == kept.end()) return LoadFile(into, path, format);
  const Kept entry = std::move(*found);
  kept.erase(found);
  if (!entry.picture || entry.format != format || !Unchanged(entry)) {
    return LoadFile(into, path, format);
  }
  // As a load does: the Surface made anew at the picture's size (its fonts kept), then the
  // picture's pixels.
  const Surface& picture = *entry.picture;
  if (!into.Create(picture.Width(), picture.Height(), 24)) return false;
  into.CopyFrom(picture);
  return true;
}

void PicturesAhead::Clear() { kept.clear(); }

#include "gfx/pictures_ahead.h"

#include <algorithm>
#include <system_error>

#include "platform/files/host_paths.h"

namespace {

bool LoadFile(Surface& into, const std::string& path, PictureFormat format) {
  return format == PictureFormat::Png ? into.LoadPng(path.c_str()) : into.LoadJpeg(path.c_str());
}

}  // namespace

PicturesAhead::PicturesAhead() = default;
PicturesAhead::~PicturesAhead() = default;

bool PicturesAhead::StampOf(const std::string& path, FileStamp& stamp) {
  std::error_code error;
  const std::filesystem::path file = HostFsPath(path);
  stamp.size = std::filesystem::file_size(file, error);
  if (error) return false;
  stamp.written = std::filesystem::last_write_time(file, error);
  return !error;
}

void PicturesAhead::Decode(const std::string& path, PictureFormat format) {
  if (Tried(path)) return;
  Kept entry{path, format, {}, nullptr};
  // The stamp is taken before the file is read: a change while it is decoded makes the
  // stamp differ afterwards, never the other way round.
  if (StampOf(path, entry.stamp)) {
    auto picture = std::make_unique<Surface>();
    if (LoadFile(*picture, path, format)) entry.picture = std::move(picture);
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
  FileStamp now;
  const bool unchanged = entry.picture && entry.format == format && StampOf(path, now) &&
                         now == entry.stamp;
  if (!unchanged) return LoadFile(into, path, format);
  // As a load does: the Surface made anew at the picture's size (its fonts kept), then the
  // picture's pixels.
  const Surface& picture = *entry.picture;
  if (!into.Create(picture.Width(), picture.Height(), 24)) return false;
  into.CopyFrom(picture);
  return true;
}

void PicturesAhead::Clear() { kept.clear(); }

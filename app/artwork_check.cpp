/*
 * Both checks walk kArtworkFiles in order and stop at the first failure, one testing existence
 * alone, the other probing headers.
 */
#include "app/artwork_check.h"

#include <optional>
#include <string>

#include "platform/files/host_paths.h"

bool ArtworkPresent() {
  if (!PathExists("RES", true)) return false;
  for (const ArtworkFile& file : kArtworkFiles) {
    if (!PathExists(file.path, false)) return false;
  }
  return true;
}

const ArtworkFile* FirstUnusableArtwork() {
  for (const ArtworkFile& file : kArtworkFiles) {
    const std::string path = HostPath(file.path);
    const std::optional<PictureSize> size =
        file.format == PictureFormat::Png ? ProbePng(path.c_str()) : ProbeJpeg(path.c_str());
    // A readable header is not enough: a 320×240 title_back.grk falls short of its 640×480
    // minimum.
    if (!size || !FitsArtworkFile(file, *size)) return &file;
  }
  return nullptr;
}

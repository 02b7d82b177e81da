// Artwork decoded before the scene that shows it needs it. A scene's pictures are decoded
// the moment it is built, which holds up its first frame (in the browser, whose decoders
// run without native vector code, the title's five pictures take some 40 ms); a scene with
// time to spare (the presents' white pause) decodes the next scene's pictures here, and the
// next scene's own loads become copies. A kept picture is handed out once, and only while
// its file holds the very bytes that were decoded: otherwise the load reads the file as it
// is now, exactly as LoadPng or LoadJpeg would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/picture_probe.h"
#include "gfx/surface.h"

class PicturesAhead {
 public:
  PicturesAhead();
  ~PicturesAhead();
  PicturesAhead(const PicturesAhead&) = delete;
  PicturesAhead& operator=(const PicturesAhead&) = delete;

  // Decodes the file now and keeps the picture for the next Load of that path and format.
  // A file that does not decode is remembered as tried, and its Load reads it again.
  void Decode(const std::string& path, PictureFormat format);
  // Whether Decode was asked for this path (and its picture not yet handed out).
  bool Tried(const std::string& path) const;

  // LoadPng or LoadJpeg of `into`, as the format says: the kept picture when there is one
  // of this format and its file has not changed since, the file otherwise.
  bool Load(Surface& into, const std::string& path, PictureFormat format);

  // Drops every kept picture.
  void Clear();

 private:
  struct Kept {
    std::string path;
    PictureFormat format;
    std::unique_ptr<std::uint8_t[]> bytes;  // the file as it was decoded
    std::size_t size = 0;
    std::unique_ptr<Surface> picture;  // null when the file did not decode
  };

  static bool Unchanged(const Kept& kept);

  std::vector<Kept> kept;
};

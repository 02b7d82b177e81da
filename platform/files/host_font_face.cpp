#include "platform/files/host_font_face.h"

#include <cstdio>

#include "platform/files/host_paths.h"

namespace {

std::FILE* FileOf(FT_Stream stream) { return static_cast<std::FILE*>(stream->descriptor.pointer); }

// FreeType's stream reading: a count of 0 only moves to `offset` and answers 0 on success.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                         unsigned long count) {
  if (offset > stream->size) return count == 0 ? 1 : 0;
  std::FILE* file = FileOf(stream);
  if (stream->pos != offset && std::fseek(file, long(offset), SEEK_SET) != 0)
    return count == 0 ? 1 : 0;
  if (count == 0) return 0;
  return static_cast<unsigned long>(std::fread(buffer, 1, count, file));
}

// FreeType calls this exactly once for a stream handed to FT_Open_Face: when the face is
// done, or when opening it failed.
void CloseStream(FT_Stream stream) {
  std::fclose(FileOf(stream));
  delete stream;
}

}  // namespace

FT_Error OpenHostFontFace(FT_Library library, const std::string& path, FT_Long faceIndex,
                          FT_Face* face) {
  *face = nullptr;
  std::FILE* file = OpenRegularFileForReading(path);
  if (!file) return FT_Err_Cannot_Open_Resource;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return size == 0 ? FT_Err_Invalid_Stream_Operation : FT_Err_Cannot_Open_Stream;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(size);
  stream->descriptor.pointer = file;
  stream->read = ReadStream;
  stream->close = CloseStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  return FT_Open_Face(library, &args, faceIndex, face);
}

// FreeType faces opened from a game path (UTF-8 on Windows, see host_paths.h). FreeType's
// own FT_New_Face hands its narrow path to fopen, which Windows reads in the ANSI code
// page: a font in a folder outside that code page (a player's own fonts under a Japanese
// user name, say) would not open.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// As FT_New_Face, with the file opened by OpenRegularFileForReading and read through a
// stream of ours; the file stays open until FT_Done_Face (or until a failed open returns).
FT_Error OpenHostFontFace(FT_Library library, const std::string& path, FT_Long faceIndex,
                          FT_Face* face);

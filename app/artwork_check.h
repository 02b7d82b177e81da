// The start-up check of the artwork: that the folder and the nine files are there, and that
// each file is a picture its loader takes and the drawing code can use. A file that exists
// but does not load would otherwise leave whatever its Surface held before on screen.
#pragma once

#include "app/artwork_files.h"

// Whether the folder "RES" and every file of kArtworkFiles exist (files, not folders).
bool ArtworkPresent();

// The first file, in table order, whose header its loader refuses or whose picture has a
// size the game cannot use; null when all are usable. Reads only signatures and headers
// (a few microseconds a file), so damage inside the pixel data is not found here.
const ArtworkFile* FirstUnusableArtwork();

// The frame buffer as a browser's canvas takes it: red, green, blue and alpha bytes, rows
// top to bottom without padding. The page shows a picture by handing the canvas these
// bytes as they lie in memory, so the one pass that reorders the pixels is made here, in
// the browser backend, on whole rows, with vectors where the processor has them.
#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "platform/platform.h"

// Copies the part `area` of a 24-bit picture (blue-green-red, rows bottom-up, `stride`
// bytes a row) into `rgba`, a top-down RGBA picture of the same width and height, at the
// same place; alpha is 255. The area is cut to the picture: nothing outside it is read or
// written.
namespace platform {

void CopyToCanvasPixels(const platform::PixelView& picture, const Rect& area, std::uint8_t* rgba);

}  // namespace platform

// Fuzzes LoadPng: any bytes must give true or false, never a crash, a leak or a write
// outside the Surface.
#include <cstdint>

#include "fuzz/loader_fuzz_input.h"
#include "gfx/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteFuzzInput(data, size);
  Surface surface;
  surface.Create(3, 2, 24);
  if (surface.LoadPng(FuzzInputPath().c_str())) {
    // Touch the last pixel so that a picture smaller than its header would show.
    volatile std::uint8_t last = *surface.PixelAddress(surface.Width() - 1, surface.Height() - 1);
    (void)last;
  }
  return 0;
}

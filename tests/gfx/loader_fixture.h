// The fixture of the loader tests: a Surface that already holds a picture of its own, so a
// failed load can be seen to leave it untouched, and a load of given bytes from a file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gfx/image_writers.h"
#include "gfx/surface.h"
#include "gfx/surface_test_support.h"
#include "support/temp_directory.h"

template <bool (Surface::*LoadFile)(const char*)>
class LoaderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(surface.Create(4, 2, 24));
    test_pixels::FillPattern(surface, 9);
    before = test_pixels::Snapshot(surface);
  }
  bool Load(const test_images::Bytes& bytes) {
    test_images::WriteFile("picture.grk", bytes);
    return (surface.*LoadFile)("picture.grk");
  }
  void ExpectUnchanged() {
    EXPECT_EQ(surface.Width(), 4);
    EXPECT_EQ(surface.Height(), 2);
    EXPECT_EQ(test_pixels::Snapshot(surface), before);
  }

  TempDirectory directory;
  Surface surface;
  std::string before;
};

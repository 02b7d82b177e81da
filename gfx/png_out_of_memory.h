// The error LoadPng raises when libpng cannot even allocate its decoder: the one failure
// of loading that is not answered with false. Nothing in the game catches it.
#pragma once

#include <new>

class PngOutOfMemory : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "not enough memory"; }
};

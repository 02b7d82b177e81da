// The transition tests' own helper on top of the shared picture fixture.
#pragma once

#include "effects/screen_transition.h"
#include "support/picture_fixture.h"

// A transition that counts the ticks it receives.
class CountingTransition : public ScreenTransition {
 public:
  void OnTick() override {
    ++ticks;
    ScreenTransition::OnTick();
  }
  int ticks = 0;
};

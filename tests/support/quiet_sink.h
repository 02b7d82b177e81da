// A window's receiver that takes every event and does nothing with it, for tests that need
// a real window but no game behind it. Tests that watch one kind of event override it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class QuietSink : public platform::EventSink {
 public:
  void OnCreate(platform::WindowHandle) override {}
  void OnCloseRequested() override {}
  void OnMenuCommand(std::uint32_t) override {}
  void OnMouseMove(std::int32_t, std::int32_t) override {}
  void OnLeftButtonDown(std::int32_t, std::int32_t) override {}
  void OnLeftButtonUp(std::int32_t, std::int32_t) override {}
  void OnRightButtonUp(std::int32_t, std::int32_t) override {}
  void OnKey(std::uint32_t) override {}
  platform::NextIdlePass OnIdle() override { return platform::NextIdlePass::OnActivity(); }
  platform::PixelView FrameBuffer() const override { return {}; }
};

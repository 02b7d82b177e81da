// The headless backend's controls for tests: a virtual millisecond clock that the test
// advances, timers fired in time order from it, events the test posts, scripted answers
// for message boxes, a text field whose text the test sets, and a record of every
// invalidated rectangle and menu state. The real core runs on it end to end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// Forgets every window, timer, event, answer and record; the clock restarts at `start`.
void Reset(std::uint32_t startMillisecond = 1000);

// Advances the virtual clock by `milliseconds`, running the loop as the desktop would, 10 ms
// at a time: posted events first, then the idle pass when one is due (NextIdlePass in
// platform.h), then the timers due within the next 10 ms in time order. A test may have
// changed the game directly before calling, so the call first re-arms the idle pass, as an
// event would.
void Advance(std::uint32_t milliseconds);
// Advance without that re-arming: only the loop's own events, ticks and the game's answers
// bring passes. For tests of when passes run.
void Wait(std::uint32_t milliseconds);
// Runs the loop until Quit is called or `limitMilliseconds` of virtual time have passed.
int RunUntilQuit(std::uint32_t limitMilliseconds);
std::uint32_t Now();

// The idle passes: the virtual time of each one since Reset (or the last clear), the
// answer of the latest, and when the next is due (nullopt: not before an event or tick).
const std::vector<std::uint32_t>& IdlePassTimes();
void ClearIdlePassTimes();
platform::NextIdlePass LastIdleAnswer();
std::optional<std::uint32_t> NextIdlePassDue();

// Settings of the simulated machine.
void SetTimerMinimumPeriod(std::uint32_t period);
void SetCalendarSeconds(std::int64_t seconds);
// Makes the next SetClientSizeKeepingCentre fail (once).
void FailNextClientSizeChange();
// What FindInstalledFolders reports (by default: not installed).
void SetInstalledFolders(std::optional<platform::InstalledFolders> folders);

// Events, queued and delivered by the next Advance.
void PostMouseMove(std::int32_t x, std::int32_t y);
void PostLeftButtonDown(std::int32_t x, std::int32_t y);
void PostLeftButtonUp(std::int32_t x, std::int32_t y);
void PostClick(std::int32_t x, std::int32_t y);  // move, press and release
// A tap on a touch screen: move, press and release delivered with PointerReach `reach`.
void PostTap(std::int32_t x, std::int32_t y, std::int32_t reach);
void PostRightButtonUp(std::int32_t x, std::int32_t y);
void PostKey(std::uint32_t keyCode);
void PostMenuCommand(std::uint32_t commandId);
void PostCloseRequest();

// Message boxes: each box takes the oldest scripted answer. A box without one is recorded
// as unexpected and answered No (or OK). A box stays open for its reading time of virtual
// time, during which due timers fire as under a real modal loop (no events, no idle pass):
// a tick that draws into something already gone shows up there.
inline constexpr std::uint32_t kDefaultReadingMilliseconds = 1000;
void AnswerNextMessageBox(platform::MessageAnswer answer,
                          std::uint32_t readingMilliseconds = kDefaultReadingMilliseconds);
struct ShownMessageBox {
  platform::WindowHandle owner;
  std::string text;     // UTF-8, for readable assertions
  std::string caption;  // UTF-8
  platform::MessageIcon icon;
  platform::MessageButtons buttons;
  bool expected;               // a scripted answer was waiting for it
  std::uint32_t openedAt;      // virtual millisecond the box opened
  std::size_t ticksWhileOpen;  // timer ticks its loop delivered
};
const std::vector<ShownMessageBox>& ShownMessageBoxes();
std::size_t UnansweredScriptedBoxes();

// The main window.
bool WindowExists();
bool WindowVisible();
std::string WindowTitle();  // UTF-8
TextSize ClientSizeNow();
// Whether the menu item is there and enabled.
bool MenuItemEnabled(std::uint32_t commandId);
// The window on the simulated 1920×1080 desktop (decorations are not simulated).
Rect WindowFrame();
bool QuitCalled();
int ExitCode();

// Painting records, in the order they were made.
struct Invalidation {
  Rect rect;
  bool whole;
};
const std::vector<Invalidation>& Invalidations();
void ClearInvalidations();

// The name-entry field.
bool TextFieldExists();
Rect TextFieldRect();
std::string TextFieldInitialText();  // UTF-8
void SetTextFieldText(const std::string& utf8);

// Running timers with their intervals, for assertions.
struct TimerRecord {
  std::uint32_t id;
  std::uint32_t interval;
};
std::vector<TimerRecord> RunningTimers();

}  // namespace headless

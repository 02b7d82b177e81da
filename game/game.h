// Game: all of the program's state in one object that lives for the whole run: the scene
// and its step, the working pictures, every timer-driven object, the buttons, the card
// atlas, the ranking and the state of the card game. Scenes are step machines polled from
// the idle pass (DispatchScene, scenes/scenes.h); timers and input handlers only leave state that
// the scenes poll.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "base/geometry.h"
#include "cards/card_atlas.h"
#include "cards/deck.h"
#include "effects/cpu_features.h"
#include "effects/message_banner.h"
#include "effects/screen_transition.h"
#include "game/scene_id.h"
#include "gfx/pictures_ahead.h"
#include "gfx/surface.h"
#include "platform/platform.h"
#include "ranking/ranking_table.h"
#include "timing/seconds_counter.h"
#include "timing/stopwatch.h"
#include "widgets/button_set.h"
#include "widgets/logo_animation.h"

// Width and height of the table picture whose every pixel the card map covers, inclusive.
inline constexpr int kCardMapWidth = 801;
inline constexpr int kCardMapHeight = 601;

// Menu command ids of the main window.
inline constexpr std::uint32_t kCommandAbout = 40001;
inline constexpr std::uint32_t kCommandQuit = 40002;
inline constexpr std::uint32_t kCommandMenu = 40003;

class Game {
 public:
  Game();
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Input handlers, called by the application for the main window's pointer and key events.
  void OnMouseMove(std::int32_t x, std::int32_t y);
  void OnLButtonDown(std::int32_t x, std::int32_t y);
  void OnLButtonUp(std::int32_t x, std::int32_t y);
  void OnRButtonUp(std::int32_t x, std::int32_t y);
  void OnKey(std::uint32_t keyCode);

  // Stops every timer-driven member (the logo animations, the transition, the clock and
  // the banner). Their ticks draw into the frame buffer and the artwork slots, so whoever
  // releases those calls this first; the destructor calls it too, before its message box
  // runs a loop that delivers ticks.
  void StopTimers();

  std::int32_t sceneId = SceneBoot;
  std::int32_t sceneStep = 0;
  Surface* frameBuffer = nullptr;
  Surface backBuffer;  // the scene's composed picture, buttons included
  Surface backdrop;    // the scene's picture without buttons
  Surface art1;
  Surface art2;
  Surface art3;
  Surface art4;
  PicturesAhead picturesAhead;       // artwork decoded before the scene that shows it
  LogoAnimation logoAnimations[10];  // the presents scene plays the first
  ScreenTransition transition;       // every scene change runs through it
  Stopwatch stopwatch;
  ButtonSet buttons;     // the clickable buttons of the current scene
  SecondsCounter clock;  // the running game clock
  MessageBanner banner;  // the game scene's message line
  platform::WindowHandle mainWindow = nullptr;
  CardAtlas cardAtlas;  // every card face, composed at the start of each game
  std::unique_ptr<std::uint8_t[]> rankingBuffer;  // work buffer of the record file
  std::int8_t clickedButtonId = 0;
  bool transitionSkippable = false;
  RankingTable ranking;              // the top five, best first; loaded at start, saved at the end
  Rect cardRects[kCardCount + 1]{};  // entry 0 unused
  bool acceptTableClicks = false;
  std::uint8_t cardMap[kCardMapHeight][kCardMapWidth]{};  // card id under (x, y), as [y][x]
  std::int32_t deck[kCardCount]{};
  std::int32_t clickX = 0;
  std::int32_t clickY = 0;
  std::int32_t clickReach = 0;  // the pending click's PointerReach
  Rect missRect{};
  std::int32_t missFirstCard = 0;
  std::int32_t openCard = 0;
  std::int32_t cardsLeft = 0;
  std::int32_t tries = 0;
  std::int32_t misses = 0;
  float accuracy = 0.0f;
  float points = 0.0f;
  std::int32_t clearSeconds = 0;
  bool firstClickPending = false;
  std::int32_t rankIn = 0;
  platform::WindowHandle nameEdit = nullptr;
  // Set by a scene that waits for time to pass: the clock value (MillisecondClock) at which
  // it wants its next idle pass. Cleared before every pass.
  std::optional<std::uint32_t> nextPassTime;

 private:
  void InitGame();
};

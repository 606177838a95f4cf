// The player's options: look speed across and up and down, invert, field of view, the three
// volumes, the controller's look speed and dead zone, picture quality, whole screen and the frame
// cap. Each is one stored key of its own whose never-written 0 is the game's own behaviour, so
// a new player plays exactly as before. applyPlayerOptions() puts them into the live player,
// camera and sound at once; the desktop window reads the picture options itself.
#pragma once

#include "game/core/StoredKeys.h"

#include <array>
#include <span>
#include <string>

namespace engine {
class Engine;
}

namespace game {

struct PlayerOption {
  const StoredKey& key;
  const char* label;
  int min, max, step;
  int standard;         // the value before any choice: the game as it plays without options
  bool storedPlusOne;   // stored as value + 1, so that a chosen 0 differs from never chosen
  std::span<const char* const> names;  // for choices by name (index = value); empty: a number
  const char* unit;

  [[nodiscard]] int value() const;   // within min..max whatever is stored
  void set(int v) const;             // clamped and snapped to the step
  void reset() const { key.write(0); }
  [[nodiscard]] bool chosen() const { return key.read() != 0; }
  [[nodiscard]] std::string text() const;  // the value as the options screen shows it
};

namespace options {
extern const PlayerOption LookX, LookY, Invert, FieldOfView, MasterVolume, EffectsVolume, MusicVolume, PadLook,
    DeadZone, Quality, Fullscreen, FrameCap;
// In the order the options screen lists them.
[[nodiscard]] std::span<const PlayerOption* const> all();
}  // namespace options

// Volume factor (0..1) for a sound: the master volume times the effects' or the music's.
[[nodiscard]] float optionVolume(bool music);

// The stored frame cap in frames per second; 0: none.
[[nodiscard]] int frameCapFramesPerSecond();

// Puts the stored options into every live player input, player camera and the like; called when
// they start and whenever the options screen changes something.
void applyPlayerOptions(engine::Engine& engine);

}  // namespace game

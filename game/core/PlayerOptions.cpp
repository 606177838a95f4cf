/*
 * Defines the option table and converts between an option's value and its stored form. value()
 * decodes and limits what is stored, set() snaps and encodes, and text() and the volume factor
 * build on value(). applyPlayerOptions() then copies the results into the live input and camera
 * objects, turning percentages into factors.
 */
#include "game/core/PlayerOptions.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/player/InputControl.h"
#include "kits/fps/CameraControl.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kQuality[] = {"Low", "Medium", "High"};
constexpr const char* kFrameCaps[] = {"Display", "30", "60", "120", "144"};  // "Display": its refresh rate
// Runs parallel to kFrameCaps: the option's value is an index into both, so entries must be added
// or moved in both, and FrameCap's max kept at the last index.
constexpr int kFrameCapValues[] = {0, 30, 60, 120, 144};

}  // namespace

namespace options {
const PlayerOption LookX{keys::OptLookX, "Look speed across", 10, 300, 10, 100, false, {}, "%"};
const PlayerOption LookY{keys::OptLookY, "Look speed up and down", 10, 300, 10, 100, false, {}, "%"};
const PlayerOption Invert{keys::OptInvert, "Invert look", 0, 1, 1, 0, false, kOffOn, ""};
const PlayerOption FieldOfView{keys::OptFieldOfView, "Field of view", 50, 110, 5, 60, false, {}, " degrees"};
const PlayerOption MasterVolume{keys::OptMasterVolume, "Master volume", 0, 100, 10, 100, true, {}, "%"};
const PlayerOption EffectsVolume{keys::OptEffectsVolume, "Effects volume", 0, 100, 10, 100, true, {}, "%"};
const PlayerOption MusicVolume{keys::OptMusicVolume, "Music volume", 0, 100, 10, 100, true, {}, "%"};
const PlayerOption PadLook{keys::OptPadLook, "Controller look speed", 10, 300, 10, 100, false, {}, "%"};
const PlayerOption DeadZone{keys::OptDeadZone, "Controller dead zone", 0, 60, 5, 25, true, {}, "%"};
// The standard is 2 (High), and storing value + 1 keeps a chosen Low (stored 1) apart from never
// chosen (0).
const PlayerOption Quality{keys::OptQuality, "Picture quality", 0, 2, 1, 2, true, kQuality, ""};
const PlayerOption Fullscreen{keys::OptFullscreen, "Whole screen", 0, 1, 1, 0, false, kOffOn, ""};
const PlayerOption FrameCap{keys::OptFrameCap, "Frame cap", 0, 4, 1, 0, false, kFrameCaps, ""};

std::span<const PlayerOption* const> all() {
  static const PlayerOption* const kAll[] = {&LookX,        &LookY,         &Invert,      &FieldOfView,
                                             &MasterVolume, &EffectsVolume, &MusicVolume, &PadLook,
                                             &DeadZone,     &Quality,       &Fullscreen,  &FrameCap};
  return kAll;
}
}  // namespace options

// Example: a stored 1 for MasterVolume gives 0 percent, while a stored 0 gives the standard 100.
int PlayerOption::value() const {
  const int stored = key.read();
  if (stored == 0) return standard;
  // The frame cap is stored as frames per second, the others as their value (+ 1 where 0 counts).
  int v = storedPlusOne ? stored - 1 : stored;
  // The option is recognised by the address of its key, which works because `key` is a reference
  // to the one table entry, not a copy.
  if (&key == &keys::OptFrameCap) {
    v = 0;
    // A stored rate missing from the table, such as 45, leaves v at 0, which is "Display".
    for (int i = 0; i < static_cast<int>(std::size(kFrameCapValues)); ++i)
      if (kFrameCapValues[i] == stored) v = i;
  }
  return std::clamp(v, min, max);
}

void PlayerOption::set(int v) const {
  // Adding half a step before the integer division rounds to the nearest step counted from min.
  // For FieldOfView (min 50, step 5), 63 gives (13 + 2) / 5 = 3 steps, so 65; 62 gives 14 / 5 = 2
  // steps, so 60.
  v = std::clamp(min + (v - min + step / 2) / step * step, min, max);
  if (&key == &keys::OptFrameCap) {
    // The clamp above keeps v within 0..4, so the index is valid. Choosing "Display" writes 0, the
    // same as never chosen.
    key.write(kFrameCapValues[v]);
    return;
  }
  key.write(storedPlusOne ? v + 1 : v);
}

std::string PlayerOption::text() const {
  const int v = value();
  // The clamp guards the lookup should an option's range ever exceed its list of names.
  if (!names.empty()) return names[static_cast<size_t>(std::clamp(v, 0, static_cast<int>(names.size()) - 1))];
  return std::to_string(v) + unit;
}

// Example: master 50 and music 40 give 0.5 * 40 / 100 = 0.2.
float optionVolume(bool music) {
  const float master = static_cast<float>(options::MasterVolume.value()) / 100;
  return master * static_cast<float>((music ? options::MusicVolume : options::EffectsVolume).value()) / 100;
}

void applyPlayerOptions(engine::Engine& eng) {
  std::vector<InputControl*> inputs;
  eng.findObjectsOfType<InputControl>(inputs);
  // Inversion is only a sign on the vertical look factor: a look speed of 150 percent inverted
  // gives -1.5.
  const float invert = options::Invert.value() == 1 ? -1.0f : 1.0f;
  for (InputControl* in : inputs) {
    in->optionLookX = static_cast<float>(options::LookX.value()) / 100;
    in->optionLookY = invert * static_cast<float>(options::LookY.value()) / 100;
    in->optionControllerLook = static_cast<float>(options::PadLook.value()) / 100;
    // Never chosen (or reset): the scene's own dead zone.
    in->deadzone = options::DeadZone.chosen() ? static_cast<float>(options::DeadZone.value()) / 100
                                              : in->sceneDeadzone();
  }
  std::vector<kits::fps::CameraControl*> views;
  eng.findObjectsOfType<kits::fps::CameraControl>(views);
  for (kits::fps::CameraControl* v : views) {
    // Never chosen (or reset): the scene camera's own field of view.
    const float fov = options::FieldOfView.chosen() ? static_cast<float>(options::FieldOfView.value())
                                                    : v->sceneFieldOfView();
    // Goes through the view's base value, and the camera is written directly below only when not
    // zoomed, so that a zoom in progress keeps its angle.
    v->setBaseFieldOfView(fov);
    // A view that has not started yet takes its base from the camera.
    if (auto* cam = v->getComponent<engine::Camera>(); cam && !v->zoomed()) cam->fieldOfView = fov;
  }
}

// The stored frame cap in frames per second (0: none), for the window.
int frameCapFramesPerSecond() { return kFrameCapValues[options::FrameCap.value()]; }

}  // namespace game

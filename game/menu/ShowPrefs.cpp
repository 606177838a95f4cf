#include "game/menu/ShowPrefs.h"

#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "game/core/StoredKeys.h"

#include <charconv>

namespace game {

void ShowPrefs::describe(engine::ClassBuilder<ShowPrefs>&) {}

void ShowPrefs::start() {
  engine().dontDestroyOnLoad(object());
  label_.reserve(48);
}

void ShowPrefs::onGUI() {
  const auto w = static_cast<float>(engine().screenWidth), h = static_cast<float>(engine().screenHeight);
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, keys::RewardedVideo.read()).ptr;
  label_.assign("Rewarded Video Status : ");
  label_.append(digits, end);
  // The width is taken from the screen height, as the overlay always had it.
  engine().gui().label({0.1f * w, 0.4f * h, 0.6f * h, 0.4f * h}, label_);
}

}  // namespace game

OUTPOST_COMPONENT(game::ShowPrefs)

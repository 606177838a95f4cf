/*
 * Both functions read the key with default 0, so a switch never written counts as off. The image
 * may be null: show() then does nothing, while toggle() still stores the flipped value.
 */
#include "game/core/SettingSwitch.h"

#include "engine/core/Settings.h"
#include "engine/ui/Ui.h"

namespace game::setting_switch {

void show(engine::Image* image, std::string_view key, const std::string& onPicture, const std::string& offPicture) {
  const int v = engine::settings().getInt(key, 0);
  if (!image || (v != 0 && v != 1)) return;
  image->sprite = v == 1 ? onPicture : offPicture;
}

void toggle(engine::Image* image, std::string_view key, const std::string& onPicture, const std::string& offPicture) {
  const int v = engine::settings().getInt(key, 0);
  if (v != 0 && v != 1) return;
  if (image) image->sprite = v == 1 ? offPicture : onPicture;
  engine::settings().setInt(key, v == 1 ? 0 : 1);
}

}  // namespace game::setting_switch

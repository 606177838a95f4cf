// The on/off switches of the settings panel share one rule: a stored 1 or 0 shows the matching
// picture on the switch's own image, a press flips it, and any other stored value is left
// alone (no picture change, no write).
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Image;
}

namespace game::setting_switch {

// Shows the picture for the stored value of `key`.
void show(engine::Image* image, std::string_view key, const std::string& onPicture, const std::string& offPicture);
// Flips the stored value of `key` and shows the new picture.
void toggle(engine::Image* image, std::string_view key, const std::string& onPicture, const std::string& offPicture);

}  // namespace game::setting_switch

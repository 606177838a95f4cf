// The mission's square radar: enemies around the player as icons in a screen corner, inside a
// circular cut-off, optionally turning with the player's heading, with a background under and
// a compass or heading marker over them. Drawn in the GUI pass; the mission controller shows it
// only while playing, and RadarEnableTimer switches the component on after the mission starts.
#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// Screen anchor of a HUD element.
enum class Alignment : int { None = 0, LeftTop = 1, RightTop = 2, LeftBot = 3, RightBot = 4, MiddleTop = 5, MiddleBot = 6 };

class RadarSystemNew : public engine::Component {
 public:
  enum class SizeBy : int { DeviceWidth = 0, DeviceHeight = 1 };
  enum class OffsetBy : int { DeviceWidth = 0, DeviceHeight = 1 };

  glm::vec2 inposition{0, 0};                   // top-left corner on screen, pixels (computed)
  float Size = 400;                             // side of the square, pixels (recomputed when first active)
  float Distance = 100;                         // detection range at Scale 1, world units
  float Alpha = 0.5f;                           // opacity of the compass marker
  std::vector<engine::IconTexture> Navtexture;  // icon per entry of EnemyTag, same order
  std::vector<std::string> EnemyTag;            // tags of the objects shown
  engine::IconTexture NavCompass;               // optional, drawn at the centre
  engine::Texture NavBG;                        // optional background
  glm::vec2 PositionOffset{0, 0};               // added to the anchor, pixels (recomputed when first active)
  Alignment PositionAlignment = Alignment::None;
  bool MapRotation = false;                     // icons turn with the heading
  engine::Ref<engine::SceneObject> Player;      // the centre; falls back to this object
  bool Show = true;                             // draw icons and compass
  engine::Color ColorMult{1, 1, 1, 1};          // tint; its alpha is not used
  OffsetBy setOffsetBy = OffsetBy::DeviceWidth;
  float offsetX = 0.01f, offsetY = 0.18f;       // fractions of the setOffsetBy dimension
  SizeBy setSizeBy = SizeBy::DeviceWidth;
  float radarSize = 0.215f;                     // fraction of the setSizeBy dimension
  float Scale = 1;                              // zoom; 0 or less becomes 1
  float AppearingValue = 1.75f;                 // icons only inside a circle of radius Size / AppearingValue
  float navTextureSize = 1;                     // icons shrink once Scale exceeds it
  float radarOpacity = 1;                       // opacity of the background

  static void describe(engine::ClassBuilder<RadarSystemNew>& c);
  void start() override;
  void update() override;
  void onGUI() override;

  // Where a world position shows on screen; (0, 0) without a player.
  [[nodiscard]] glm::vec2 convertToNavPosition(glm::vec3 position) const;

 private:
  [[nodiscard]] glm::vec2 centre() const { return inposition + glm::vec2(Size / 2, Size / 2); }
  void drawNav(const std::string& tag, const engine::Texture& icon);

  std::vector<engine::SceneObject*> found_;  // objects of one tag, reused every pass
  bool warnedIcons_ = false;
};

}  // namespace game

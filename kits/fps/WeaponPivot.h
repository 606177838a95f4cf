// The controller kit's weapon pivot: the object the weapons hang from, which sways and zooms
// with the view. Free-aim (dead-zone) zooming lets the weapon drift inside a zone of the screen
// before the view follows; the kit menu toggles it.
#pragma once

#include "engine/scene/Component.h"

namespace kits::fps {

class WeaponPivot : public engine::Component {
 public:
  bool deadzoneZooming = false;  // free-aim zooming on (scene data, the kit menu toggles it)

  static void describe(engine::ClassBuilder<WeaponPivot>& c);
  void toggleDeadzoneZooming() { deadzoneZooming = !deadzoneZooming; }
  [[nodiscard]] bool deadzoneZoomingOn() const { return deadzoneZooming; }
};

}  // namespace kits::fps

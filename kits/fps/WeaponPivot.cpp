#include "kits/fps/WeaponPivot.h"

namespace kits::fps {

void WeaponPivot::describe(engine::ClassBuilder<WeaponPivot>& c) {
  c.field("deadzoneZooming", &WeaponPivot::deadzoneZooming);
  c.method("toggleDeadzoneZooming", &WeaponPivot::toggleDeadzoneZooming);
}

}  // namespace kits::fps

OUTPOST_COMPONENT_AS(kits::fps::WeaponPivot, "WeaponPivot")

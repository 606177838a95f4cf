#include "game/enemies/RandomMaterial.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void RandomMaterial::describe(engine::ClassBuilder<RandomMaterial>& c) {
  c.field("allMaterials", &RandomMaterial::allMaterials).field("currentMaterial", &RandomMaterial::currentMaterial);
}
OUTPOST_COMPONENT(RandomMaterial)

void RandomMaterial::start() {
  // Always the second entry (the first is never used); with fewer than two there is nothing to
  // pick, and the renderer keeps what it has.
  if (allMaterials.size() < 2) {
    engine::log::warning("RandomMaterial on '" + object().name + "': needs at least two allMaterials, has " +
                         std::to_string(allMaterials.size()) + "; renderer left as it was");
    return;
  }
  auto* r = getComponent<engine::MeshRenderer>();
  if (!r) {
    engine::log::warning("RandomMaterial on '" + object().name + "': no MeshRenderer on the object");
    return;
  }
  currentMaterial = {allMaterials[1]};
  engine::Material m(currentMaterial[0]);
  m.setColor(engine::kTintColor, r->tintColor);
  r->setMaterials({m});
}

}  // namespace game

/*
 * Sorts struck objects by surface and writes landed and fired shots into one fixed ring, which
 * readers follow by running number.
 */
#include "kits/fps/Impacts.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/Surface.h"

#include <string>

namespace kits::fps {

Impacts& Impacts::of(engine::Engine& engine) { return engine.service<Impacts>(); }

Impacts::Matter Impacts::matterOf(const engine::SceneObject& object) {
  const std::string w = surfaceOf(object, "dirt");
  return w == "flesh" ? Matter::Flesh : w == "metal" ? Matter::Metal : w == "wood" ? Matter::Wood
         : w == "concrete" ? Matter::Concrete : Matter::Dirt;
}

// count_ keeps growing and only the slot wraps: record 64 goes to slot 0, over record 0.
void Impacts::push(const Record& r) { ring_[count_++ % kKept] = r; }

void Impacts::landed(engine::SceneObject& object, const glm::vec3& point, const glm::vec3& normal) {
  const Matter m = matterOf(object);
  // Only flesh records carry a body handle; other surfaces leave it empty.
  const engine::Handle body = m == Matter::Flesh ? object.root().handle() : engine::Handle{};
  push({Kind::Landed, m, point, normal, engine_.time.time, body});
}

void Impacts::fired(const glm::vec3& from) { push({Kind::Fired, Matter::Dirt, from, glm::vec3(0), engine_.time.time, {}}); }

}  // namespace kits::fps

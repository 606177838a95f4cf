/*
 * Turns names into a few sound words. surfaceOf climbs from an object through its parents and asks
 * surfaceWord about material and name until one gives an answer.
 */
#include "kits/fps/Surface.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cctype>

namespace kits::fps {

// Matches parts of words in any letter case, and the first group that fits wins: "Metal_Crate" is
// metal, not wood. The result points to a literal, so it outlives the lowercase copy.
std::string_view surfaceWord(std::string_view name) {
  std::string n(name);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("metal") || has("steel") || has("iron") || has("truck") || has("server") || has("rack") || has("barrel") ||
      has("container") || has("heli") || has("gun"))
    return "metal";
  if (has("wood") || has("crate") || has("plank") || has("box")) return "wood";
  if (has("concrete") || has("stone") || has("rock") || has("floor") || has("road") || has("wall") || has("pillar") ||
      has("brick") || has("boulder") || has("fountain"))
    return "concrete";
  if (has("ground") || has("dirt") || has("grass") || has("sand") || has("terrain") || has("mud") || has("sandbag"))
    return "dirt";
  return "";
}

std::string surfaceOf(const engine::SceneObject& object, std::string_view fallback) {
  // The nearest object with an answer decides. On each one the tag comes before the material, and
  // the material before the name.
  for (const engine::SceneObject* o = &object; o; o = o->parent()) {
    if (o->tag == "Flesh") return "flesh";
    // A mesh of several materials (a whole level) does not say which one is here.
    if (auto* r = o->getComponent<engine::MeshRenderer>(); r && r->materialNames.size() == 1)
      if (std::string_view w = surfaceWord(r->materialNames.front()); !w.empty()) return std::string(w);
    if (std::string_view w = surfaceWord(o->name); !w.empty()) return std::string(w);
  }
  return std::string(fallback);
}

}  // namespace kits::fps

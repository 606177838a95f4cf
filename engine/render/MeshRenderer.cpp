/*
 * Gives each renderer its own materials, made from the names and the tint in the scene. They are
 * built once, on awake or on the first call that needs them.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

bool Material::hasColor(std::string_view property) const {
  for (auto& p : colors)
    if (p.name == property) return true;
  return false;
}

Color Material::getColor(std::string_view property) const {
  for (auto& p : colors)
    if (p.name == property) return p.value;
  return Color(0);
}

void Material::setColor(std::string_view property, const Color& value) {
  for (auto& p : colors)
    if (p.name == property) {
      p.value = value;
      return;
    }
  colors.push_back({std::string(property), value});
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .field("materials", &MeshRenderer::materialNames)
      .field("tintColor", &MeshRenderer::tintColor);
}
OUTPOST_COMPONENT(MeshRenderer)

void MeshRenderer::engineAwake() { build(); }

void MeshRenderer::build() {
  if (built_) return;
  // Set once for good, so a later awake neither adds the materials again nor undoes colours
  // changed since.
  built_ = true;
  materials_.reserve(materialNames.size());
  for (auto& n : materialNames) {
    materials_.emplace_back(n);
    materials_.back().setColor(kTintColor, tintColor);
  }
}

Material& MeshRenderer::material() {
  build();
  if (materials_.empty()) materials_.emplace_back();
  return materials_.front();
}

void MeshRenderer::setMaterials(const std::vector<Material>& list) {
  // Building first marks the renderer as built; otherwise a later awake would append the named
  // materials to this list.
  build();
  materials_ = list;
}

}  // namespace engine

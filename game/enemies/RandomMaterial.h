// Gives its renderer the second of its candidate materials when it first appears.
#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace game {

class RandomMaterial : public engine::Component {
 public:
  std::vector<std::string> allMaterials;        // editor: candidate material names
  std::vector<std::string> currentMaterial;     // names of the materials applied, made at start
  static void describe(engine::ClassBuilder<RandomMaterial>& c);
  void start() override;
};

}  // namespace game

// Copies a spark or bullet trail in as its own child when it first appears.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace game {

class SparkGenerator : public engine::Component {
 public:
  engine::TemplateRef bulletTrailPrefab;  // editor
  static void describe(engine::ClassBuilder<SparkGenerator>& c);
  void start() override;
};

}  // namespace game

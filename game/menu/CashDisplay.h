// Shows the stored cash as a plain number: once when first active, or every frame.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"

namespace game {

class CashDisplay : public engine::Component {
 public:
  enum class processOptions { AtStart = 0, InUpdate = 1 };

  processOptions updateCash = processOptions::AtStart;
  engine::Ref<engine::Text> mTextField;

  static void describe(engine::ClassBuilder<CashDisplay>& c);
  void start() override;
  void update() override;

 private:
  void show();
};

}  // namespace game

// A full-screen texture drawn over everything with a changing opacity: the first activation
// darkens the screen from clear, every later one clears it from dark. Each GUI pass advances
// the fade (the platform may run several passes in a frame).
#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace game {

class fadeOUT : public engine::Component {
 public:
  engine::Texture fadeOutTexture;  // drawn over the whole screen
  float fadeSpeed = 0.3f;          // opacity change per second

  static void describe(engine::ClassBuilder<fadeOUT>& c);
  void onEnable() override;
  void start() override;
  void onGUI() override;
  void fadeIn() { fadeDir = -1; }   // clear the screen
  void fadeOut() { fadeDir = 1; }   // darken it
  [[nodiscard]] float opacity() const { return alpha; }

 private:
  int drawDepth = -1;  // in front of GUI drawn at greater depths
  float alpha = 1;     // current opacity
  int fadeDir = 1;     // +1 darkens, -1 clears
};

}  // namespace game

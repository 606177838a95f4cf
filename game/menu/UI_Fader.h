// Starts a screen's fade animation some time after it is switched on and plays it at a chosen
// speed (the animator has the states "FadeInAnimation" and "FadeOutAnimation").
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace game {

class UI_Fader : public engine::Component {
 public:
  enum class fadeType : int { In = 0, Out = 1 };

  fadeType fade = fadeType::In;
  engine::Ref<engine::Animator> m_animator;  // switched off in the scene until the fade starts
  float fadingSpeed = 3;                     // playback speed of the fade animation
  float fadeDelay = 0;                       // seconds after each enable

  static void describe(engine::ClassBuilder<UI_Fader>& c);
  void onEnable() override;
  void start() override;
  void update() override;
  void enableFade();

 private:
  void setAnimationName() { animationName = fade == fadeType::In ? "FadeInAnimation" : "FadeOutAnimation"; }

  bool canFade = false;
  std::string animationName = "abc";
};

}  // namespace game

// Types a text into a UI text one character at a time (the marker "NEWLINE" is a line break),
// once per object life, after a start delay.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Ui.h"

#include <string>
#include <vector>

namespace game {

class TypeWriterEffect : public engine::Component {
 public:
  std::string textToType = "ABC";       // "NEWLINE" stands for a line break
  engine::Ref<engine::Text> myText;     // where the characters appear, after what it holds
  float typingSpeedDelay = 0.25f;       // seconds between characters
  float startDelay = 2;                 // seconds before the first

  static void describe(engine::ClassBuilder<TypeWriterEffect>& c);
  void start() override;
  void typeNow();

 private:
  std::vector<std::string> myCharArray;  // the prepared text, one UTF-8 character per entry
  int arraySize = 0;
  int temp = 0;                          // index of the next character
};

}  // namespace game

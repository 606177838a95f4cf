/*
 * Splits the text into characters once at start, then a timed call appends one of them per run and
 * schedules its own successor until the last is out.
 */
#include "game/menu/TypeWriterEffect.h"

namespace game {

void TypeWriterEffect::describe(engine::ClassBuilder<TypeWriterEffect>& c) {
  c.field("textToType", &TypeWriterEffect::textToType)
      .field("myText", &TypeWriterEffect::myText)
      .field("typingSpeedDelay", &TypeWriterEffect::typingSpeedDelay)
      .field("startDelay", &TypeWriterEffect::startDelay);
  c.method("typeNow", &TypeWriterEffect::typeNow);
}

void TypeWriterEffect::start() {
  std::string text;
  text.reserve(textToType.size());
  for (size_t i = 0; i < textToType.size();) {
    if (textToType.compare(i, 7, "NEWLINE") == 0) {
      text += '\n';
      i += 7;
    } else {
      text += textToType[i++];
    }
  }
  myCharArray.clear();
  for (size_t i = 0; i < text.size();) {
    // Whole UTF-8 sequences, so a typed prefix is always valid text.
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xE4 lies between 0xE0 and 0xF0, so three bytes are taken. A
    // stray continuation byte counts as one, so the loop still advances.
    const size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    myCharArray.push_back(text.substr(i, len));
    i += len;
  }
  arraySize = static_cast<int>(myCharArray.size());
  if (arraySize == 0) return;  // nothing to type
  invoke("typeNow", startDelay);
}

void TypeWriterEffect::typeNow() {
  if (temp >= arraySize) return;
  if (myText) myText->text += myCharArray[static_cast<size_t>(temp)];
  // With three characters, the runs at temp 0 and 1 schedule another and the run at 2 does not.
  if (temp < arraySize - 1) {
    ++temp;
    invoke("typeNow", typingSpeedDelay);
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::TypeWriterEffect)

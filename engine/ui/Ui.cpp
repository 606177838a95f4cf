/*
 * Pairs the data fields of the UI components with their names in describe(), then hands the six
 * classes to OUTPOST_COMPONENT at the end. The one piece of behaviour here is a button press.
 */
#include "engine/ui/Ui.h"

#include "engine/scene/SceneObject.h"

namespace engine {

void Canvas::describe(ClassBuilder<Canvas>& c) { c.field("sortingOrder", &Canvas::sortingOrder); }

void RectTransform::describe(ClassBuilder<RectTransform>& c) {
  c.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

void Image::describe(ClassBuilder<Image>& c) {
  c.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillAmount", &Image::fillAmount)
      .field("raycastTarget", &Image::raycastTarget);
}

void Text::describe(ClassBuilder<Text>& c) {
  c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
}

void Button::describe(ClassBuilder<Button>& c) {
  c.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

// The two conditions are tested once, before the loop, so a call that clears interactable or
// disables the button does not hold back the calls after it. An empty onClick still counts as a
// press and returns true.
bool Button::press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copy: an operation may rebind or destroy this button.
  const std::vector<BoundCall> calls = onClick;
  // No member is read from here on, so the loop survives the button's end.
  for (auto& call : calls) call();
  return true;
}

void Slider::describe(ClassBuilder<Slider>& c) {
  c.field("value", &Slider::value).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue);
}

OUTPOST_COMPONENT(Canvas)
OUTPOST_COMPONENT(RectTransform)
OUTPOST_COMPONENT(Image)
OUTPOST_COMPONENT(Text)
OUTPOST_COMPONENT(Button)
OUTPOST_COMPONENT(Slider)

}  // namespace engine

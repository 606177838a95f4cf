// The UI toolkit: canvases, rectangles, images with a picture and a fill amount, texts and
// buttons. Headless runs read them directly; the desktop window draws them.
#pragma once

#include "engine/scene/BoundCall.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

// Marks the root of a UI hierarchy; `sortingOrder` puts later canvases on top.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  static void describe(ClassBuilder<Canvas>& c);
};

// A rectangle placed by an anchor on its parent (0..1 on each axis, (0.5, 0.5) is the centre)
// and an offset in reference pixels; the transform's scale scales it.
class RectTransform final : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};
  static void describe(ClassBuilder<RectTransform>& c);
};

class Image final : public Component {
 public:
  std::string sprite;          // picture by name
  Color color{1, 1, 1, 1};
  float fillAmount = 1;        // 0..1, for filled images (bars)
  bool raycastTarget = true;
  static void describe(ClassBuilder<Image>& c);
};

class Text final : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  int fontSize = 14;
  static void describe(ClassBuilder<Text>& c);
};

class Button final : public Component {
 public:
  bool interactable = true;           // an unusable button ignores presses
  std::vector<BoundCall> onClick;     // run in order on a press
  // A press: runs the bound operations if the button is usable and live. False if ignored.
  bool press();
  static void describe(ClassBuilder<Button>& c);
};

// A slider / progress bar value (0..1 by default).
class Slider final : public Component {
 public:
  float value = 0;
  float minValue = 0;
  float maxValue = 1;
  static void describe(ClassBuilder<Slider>& c);
};

}  // namespace engine

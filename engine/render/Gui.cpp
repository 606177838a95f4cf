#include "engine/render/Gui.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

#include <cmath>

namespace engine {

void Gui::record(GuiDraw::Kind kind, const GuiRect& r, std::string_view text, std::string_view texture,
                 std::string_view material, const GuiStyle* style) {
  if (event_ != GuiEvent::Repaint) return;
  if (!style && kind != GuiDraw::Kind::Texture)
    style = kind == GuiDraw::Kind::Box ? &skin.box : kind == GuiDraw::Kind::Button ? &skin.button : &skin.label;
  // Entries of the last repaint are written over in place, so their strings keep their
  // buffers and a steady frame allocates nothing.
  GuiDraw& d = used_ < draws_.size() ? draws_[used_] : draws_.emplace_back();
  ++used_;
  d.kind = kind;
  d.rect = r;
  d.matrix = matrix;
  d.color = color;
  d.text.assign(text);
  d.texture.assign(texture);
  d.material.assign(material);
  d.depth = depth;
  d.underCanvases = underCanvases;
  if (style) {
    d.font.assign(style->font.empty() ? skin.font : style->font);
    d.fontSize = style->fontSize;
    d.textColor = style->normalText;
    d.hoverTextColor = style->hoverText;
    d.pressedTextColor = style->activeText;
  } else {
    d.font.clear();
    d.fontSize = 0;
    d.textColor = d.hoverTextColor = d.pressedTextColor = Color{1, 1, 1, 1};
  }
}

glm::vec2 Gui::toLocal(glm::vec2 screen) const {
  const glm::vec3 p = glm::inverse(matrix) * glm::vec3(screen, 1);
  return {p.x, p.y};
}

bool Gui::button(const GuiRect& r, std::string_view text, const GuiStyle* style) {
  record(GuiDraw::Kind::Button, r, text, {}, {}, style);
  return released(r);
}

bool Gui::button(const GuiRect& r, std::string_view texture, std::string_view text, const GuiStyle* style) {
  record(GuiDraw::Kind::Button, r, text, texture, {}, style);
  return released(r);
}

void Gui::label(const GuiRect& r, std::string_view text, const GuiStyle* style) {
  record(GuiDraw::Kind::Label, r, text, {}, {}, style);
}

void Gui::box(const GuiRect& r, std::string_view text, const GuiStyle* style) {
  record(GuiDraw::Kind::Box, r, text, {}, {}, style);
}

void Gui::drawTexture(const GuiRect& r, std::string_view texture, std::string_view material) {
  record(GuiDraw::Kind::Texture, r, {}, texture, material, nullptr);
}

void Gui::rotateAroundPivot(float degrees, glm::vec2 pivot) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  const glm::mat3 t1(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
  const glm::mat3 rot(c, s, 0, -s, c, 0, 0, 0, 1);
  const glm::mat3 t2(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
  matrix = t1 * rot * t2 * matrix;
}

void Gui::scale(glm::vec2 s) { matrix = matrix * glm::mat3(s.x, 0, 0, 0, s.y, 0, 0, 0, 1); }

void Gui::resetState() {
  color = {1, 1, 1, 1};
  depth = 0;
  underCanvases = false;
  matrix = glm::mat3(1);
}

void Gui::runPasses() {
  Lifecycle& lc = engine_.lifecycle;
  if (lc.count(Step::Gui) == 0) {
    draws_.clear();
    return;
  }
  // Colour, depth, matrix and layer belong to the GUI step that sets them: each component's step
  // starts fresh, so a turned radar or a fading overlay cannot leak into the next one.
  auto pass = [&](GuiEvent e) {
    event_ = e;
    ++passCount_;
    lc.run(Step::Gui, [](void* g) { static_cast<Gui*>(g)->resetState(); }, this);
  };
  pass(GuiEvent::Layout);
  for (glm::vec2 c : engine_.input().clicks()) {
    pointer_ = c;
    pass(GuiEvent::MouseDown);
    pass(GuiEvent::MouseUp);
  }
  // Touches press GUI buttons as the pointer does: a finger going down, then lifting inside.
  // Touch screens count from the bottom-left corner, the GUI from the top-left.
  for (const Touch& t : engine_.input().touches()) {
    const bool down = t.phase == TouchPhase::Began;
    if (!down && t.phase != TouchPhase::Ended) continue;
    pointer_ = {t.position.x, static_cast<float>(engine_.screenHeight) - t.position.y};
    pass(down ? GuiEvent::MouseDown : GuiEvent::MouseUp);
  }
  pointer_ = {-1e9f, -1e9f};
  used_ = 0;
  pass(GuiEvent::Repaint);
  draws_.resize(used_);
  event_ = GuiEvent::Repaint;
}

}  // namespace engine

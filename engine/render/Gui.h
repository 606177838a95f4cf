// The immediate-mode GUI pass. Components draw in onGUI; each frame runs a layout pass, one
// pass per pointer event of the frame, and a repaint pass. Every draw of the repaint pass is
// recorded (rectangle, colour, texture or text), so headless runs read what is on screen and
// the desktop window draws the same record. Screen pixels from the top-left corner.
#pragma once

#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

enum class GuiEvent { Layout, MouseDown, MouseUp, Repaint };

struct GuiStyle {
  std::string font;
  int fontSize = 0;  // 0: the skin's default
  Color normalText{1, 1, 1, 1};
  Color hoverText{1, 1, 1, 1};
  Color activeText{1, 1, 1, 1};  // pressed
  std::string background;        // picture name
};

struct GuiDraw {
  enum class Kind { Box, Label, Button, Texture };
  Kind kind = Kind::Box;
  GuiRect rect;            // before the matrix
  glm::mat3 matrix{1};     // the GUI matrix at the time of the draw (2-D affine)
  Color color{1, 1, 1, 1}; // the GUI colour (times the tint for textures)
  std::string text;
  std::string texture;
  std::string material;
  int fontSize = 0;
  int depth = 0;
};

class Gui {
 public:
  explicit Gui(Engine& engine) : engine_(engine) {}

  [[nodiscard]] GuiEvent event() const { return event_; }
  // True in the pass of a pointer release inside the rectangle (a click or a tap).
  bool button(const GuiRect& r, std::string_view text, const GuiStyle* style = nullptr);
  bool button(const GuiRect& r, std::string_view texture, std::string_view text, const GuiStyle* style);
  void label(const GuiRect& r, std::string_view text, const GuiStyle* style = nullptr);
  void box(const GuiRect& r, std::string_view text = {}, const GuiStyle* style = nullptr);
  void drawTexture(const GuiRect& r, std::string_view texture, std::string_view material = {});

  Color color{1, 1, 1, 1};
  int depth = 0;
  glm::mat3 matrix{1};
  void rotateAroundPivot(float degrees, glm::vec2 pivot);
  void scale(glm::vec2 s);

  // Draws of the last repaint pass, in order.
  [[nodiscard]] const std::vector<GuiDraw>& draws() const { return draws_; }

  // Frame step: layout, pointer events, repaint.
  void runPasses();

 private:
  void record(GuiDraw::Kind kind, const GuiRect& r, std::string_view text, std::string_view texture,
              std::string_view material, const GuiStyle* style);
  [[nodiscard]] glm::vec2 toLocal(glm::vec2 screen) const;

  Engine& engine_;
  GuiEvent event_ = GuiEvent::Repaint;
  glm::vec2 pointer_{-1e9f, -1e9f};
  std::vector<GuiDraw> draws_;
};

}  // namespace engine

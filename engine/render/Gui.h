// The immediate-mode GUI pass. Components draw in onGUI; each frame runs a layout pass, one
// pass per pointer event of the frame (clicks, and touches going down or up), and a repaint
// pass. Every draw of the repaint pass is recorded (rectangle, matrix, colour, texture or text,
// style), so headless runs read what is on screen and the desktop window draws the same record.
// Screen pixels from the top-left corner.
#pragma once

#include "engine/render/Texture.h"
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

// How a box, label or button looks. Components copy a skin's style and change the copy.
struct GuiStyle {
  std::string font;              // "" : the skin's font
  int fontSize = 0;              // 0: the skin's default
  Color normalText{1, 1, 1, 1};
  Color hoverText{1, 1, 1, 1};
  Color activeText{1, 1, 1, 1};  // pressed
  std::string background;        // picture name
  // All three text colours at once (a toggle switching between its on and off looks).
  void setTextColor(Color c) { normalText = hoverText = activeText = c; }
};

// The looks every draw without its own style uses.
struct GuiSkin {
  std::string font;
  GuiStyle box;
  GuiStyle button;
  GuiStyle label;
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
  std::string font;        // the style's font, else the skin's
  int fontSize = 0;
  Color textColor{1, 1, 1, 1};         // the style's colours: the window picks by pointer state
  Color hoverTextColor{1, 1, 1, 1};
  Color pressedTextColor{1, 1, 1, 1};
  int depth = 0;
  bool underCanvases = false;  // painted before the canvases (see Gui::underCanvases)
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
  void drawTexture(const GuiRect& r, const Texture& texture, std::string_view material = {}) {
    drawTexture(r, std::string_view(texture.name), material);
  }

  GuiSkin skin;
  // Colour, depth, matrix and layer start fresh for each component's GUI step.
  Color color{1, 1, 1, 1};
  int depth = 0;           // lower is in front
  // Draws made while set go under every canvas (a screen effect over the view, such as a hurt
  // vignette, that must not cover the HUD's controls); the others go over the canvases.
  bool underCanvases = false;
  glm::mat3 matrix{1};
  void rotateAroundPivot(float degrees, glm::vec2 pivot);
  void scale(glm::vec2 s);

  // Draws of the last repaint pass, in order (read it between frames: a repaint rewrites it).
  [[nodiscard]] const std::vector<GuiDraw>& draws() const { return draws_; }
  // How many passes ran so far (each calls every onGUI once).
  [[nodiscard]] int passCount() const { return passCount_; }

  // Frame step: layout, pointer events, repaint.
  void runPasses();

 private:
  void record(GuiDraw::Kind kind, const GuiRect& r, std::string_view text, std::string_view texture,
              std::string_view material, const GuiStyle* style);
  void resetState();
  [[nodiscard]] glm::vec2 toLocal(glm::vec2 screen) const;
  [[nodiscard]] bool released(const GuiRect& r) const {
    return event_ == GuiEvent::MouseUp && r.contains(toLocal(pointer_));
  }

  Engine& engine_;
  GuiEvent event_ = GuiEvent::Repaint;
  glm::vec2 pointer_{-1e9f, -1e9f};
  std::vector<GuiDraw> draws_;
  size_t used_ = 0;  // entries written by the repaint pass running now
  int passCount_ = 0;
};

}  // namespace engine

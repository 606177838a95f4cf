// The 2-D layers over the world, drawn with Dear ImGui's draw lists in screen pixels: the UI
// canvases (images with their pictures, colours and fill amounts, texts, buttons usable or
// not), then the immediate-mode GUI pass from its draw record (the same record headless runs
// produce), then ads on screen as placeholders that close themselves. It also answers where
// the pointer is: which UI control, whether a GUI button, whether an ad takes the click.
#pragma once

#include "app/desktop/FoundComponents.h"
#include "app/desktop/UiLayout.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ImDrawList;
struct ImFont;

namespace engine {
class Bindings;
class Engine;
class SceneObject;
class Canvas;
class Text;
}

namespace outpost::desktop {

class Pictures;
struct Caption;

// The dark rim drawn round a text of colour `color` (packed as ImGui packs it): light text gets
// one, dark text none (0).
[[nodiscard]] unsigned textRim(unsigned color);

// Seconds until a full-screen ad goes by itself, as its placeholder says: its network closes it
// at pump `closesAtFrame` (0: never; the pump is now at `frame`, a frame lasting `frameTime`),
// and the placeholder closes any ad after 4 s on screen (`shownFor`), whichever comes first.
[[nodiscard]] double adSecondsLeft(std::uint64_t closesAtFrame, std::uint64_t frame, double frameTime, double shownFor);

class UiPainter {
 public:
  UiPainter(Pictures& pictures, ImFont* font);

  // Between ImGui::NewFrame and ImGui::Render. `pointer` is from the top-left, in pixels; `time`
  // is the game's unscaled time (placeholder ads close by it).
  // `viewProj` is the screen camera's (null without one): texts in the world show through it.
  void paint(engine::Engine& eng, int width, int height, glm::vec2 pointer, bool pointerHeld, double time,
             const glm::mat4* viewProj);

  // The path of the UI button a click at `p` (top-left pixels) would press ("" if none), as of
  // the last paint: the topmost picture under the pointer decides, and the button is found from
  // it up through its parents.
  [[nodiscard]] std::string controlAt(glm::vec2 p) const;
  [[nodiscard]] bool guiButtonAt(glm::vec2 p) const;
  // A full-screen ad is up: it takes every click (and a click closes it).
  [[nodiscard]] bool adShown() const { return adShown_; }
  void clickAd();

 private:
  struct Hit {
    UiRect rect;
    engine::Ref<engine::SceneObject> object;
  };
  struct GuiHit {
    glm::vec2 corner[4];
  };
  void paintNode(engine::SceneObject& o, const UiRect& parent, float scale, float alpha, bool isRoot);
  void paintText(const std::string& text, const UiRect& r, float size, unsigned color, bool center, bool wrap);
  void paintGui(engine::Engine& eng, bool underCanvases);  // the draws of that layer only
  void paintWorldTexts(const glm::mat4& viewProj);
  void paintAds(double time, double frameTime);
  void image(const UiRect& r, std::string_view picture, glm::vec4 color, float fill);
  void caption(const Caption& c, glm::vec2 topLeft, glm::vec2 bottomRight, float alpha);
  [[nodiscard]] glm::vec2 top(glm::vec2 p) const { return {p.x, height_ - p.y}; }  // y up -> y down

  Pictures& pictures_;
  ImFont* font_;
  ImDrawList* dl_ = nullptr;
  const engine::Bindings* bindings_ = nullptr;  // the player's, for the info panel's controls
  float height_ = 0, width_ = 0;
  glm::vec2 pointer_{0};  // y up
  bool pointerHeld_ = false;

  std::vector<engine::Canvas*> canvases_;  // this frame's root canvases, in drawing order
  FoundComponents<engine::Text, engine::Canvas> found_;  // every text and canvas, kept between frames
  std::vector<Hit> hits_;
  std::vector<GuiHit> guiHits_;
  std::vector<size_t> guiOrder_;
  bool adShown_ = false;
  int adId_ = 0;
  double adSince_ = 0;
};

}  // namespace outpost::desktop

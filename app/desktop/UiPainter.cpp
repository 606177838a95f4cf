/*
 * Paints a frame's interface into ImGui's background draw list and remembers where the clickable
 * things landed. paint() sets the shared state first (draw list, bindings, screen size, pointer),
 * then draws from back to front: world texts, immediate draws under the canvases, the canvases,
 * the remaining immediate draws, and the ads. paintNode and paintGui fill the hit lists as they
 * draw, and controlAt and guiButtonAt answer from those lists, so they describe the last painted
 * frame. UiRect and pointer_ have y up while ImGui has y down; top() and the height_ subtractions
 * convert between the two.
 */
#include "app/desktop/UiPainter.h"

#include "app/desktop/Controls.h"
#include "app/desktop/Pictures.h"
#include "engine/anim/Animator.h"
#include "engine/input/Bindings.h"
#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "kits/adnetworks/Simulation.h"
#include "kits/joystick/TouchControl.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace outpost::desktop {
namespace {

constexpr double kAdSeconds = 4;  // a placeholder ad closes itself after this long
// For immediate draws that give no font size of their own, before their matrix scales it.
constexpr float kGuiFontSize = 16;

ImU32 rgba(glm::vec4 c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

ImVec2 iv(glm::vec2 p) { return {p.x, p.y}; }

}  // namespace

// The result 0 means no rim, and paintText then skips the rim passes. The rim's opacity follows
// the text's, so both fade together: white at alpha 0.5 gets a rim at 0.35.
unsigned textRim(unsigned color) {
  const ImVec4 c = ImGui::ColorConvertU32ToFloat4(color);
  const float luma = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
  if (luma < 0.5f || c.w <= 0) return 0;  // dark text is on light plates already
  return ImGui::ColorConvertFloat4ToU32(ImVec4(0.05f, 0.04f, 0.03f, 0.7f * c.w));
}

namespace {

// The point is inside when it lies on the same side of all four edges. Only agreement of the signs
// counts, so the corners may run either way round, as they do after a mirroring matrix.
bool inQuad(const glm::vec2 (&q)[4], glm::vec2 p) {
  float sign = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point on the edge's line has no side, so this edge leaves the decision to the others.
    if (cross == 0) continue;
    if (sign == 0) sign = cross;
    else if ((cross > 0) != (sign > 0)) return false;
  }
  return true;
}

std::string_view adNetworkLabel(adnetworks::Network n) {
  switch (n) {
    case adnetworks::Network::AdMob: return "AdMob";
    case adnetworks::Network::Chartboost: return "Chartboost";
    case adnetworks::Network::Heyzap: return "Heyzap";
    case adnetworks::Network::Leadbolt: return "Leadbolt";
    case adnetworks::Network::AdBuddiz: return "AdBuddiz";
    case adnetworks::Network::StartApp: return "StartApp";
    case adnetworks::Network::UnityAds: return "Unity Ads";
  }
  return "";
}

}  // namespace

// The lists are cleared and refilled in every paint; room reserved here spares the first frames
// from growing them. A null font is allowed, since paint() then takes ImGui's current one.
UiPainter::UiPainter(Pictures& pictures, ImFont* font) : pictures_(pictures), font_(font) {
  hits_.reserve(256);
  guiHits_.reserve(64);
}

// Draws a picture cropped from the left to `fill`. Without a texture the area becomes a plain
// coloured rectangle, which the slider's track uses on purpose by passing an empty name. Leaving
// early at zero fill also protects the division by fill at the end.
void UiPainter::image(const UiRect& r, std::string_view picture, glm::vec4 color, float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || color.a <= 0) return;
  const glm::vec2 a = top({r.min.x, r.max.y});  // top-left
  glm::vec2 b = top({r.max.x, r.min.y});        // bottom-right
  b.x = a.x + (b.x - a.x) * fill;               // filled from the left
  const Picture& pic = pictures_.get(picture);
  if (!pic.texture) {
    dl_->AddRectFilled(iv(a), iv(b), rgba(color));
    return;
  }
  const auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic.texture));
  // Both special placements work on the whole rectangle, so a partly filled picture takes the
  // plain path below, where the texture's u coordinate stops at `fill` and the picture is cut off
  // instead of squeezed.
  if (fill >= 1 && (pic.content.x < 1 || pic.content.y < 1)) {
    // A gun keeps its proportions in any rectangle (the HUD's is wide, the store's square).
    const PicturePlace at = placePicture(pic.content, a, b);
    dl_->AddImage(id, iv(at.a), iv(at.b), ImVec2(at.uv0.x, at.uv0.y), ImVec2(at.uv1.x, at.uv1.y), rgba(color));
  } else if (fill >= 1 && pic.border > 0) {
    // A wide button or panel keeps its rounded corners and rim instead of stretching them.
    for (const PicturePlace& at : slicePicture(pic.border, a, b))
      dl_->AddImage(id, iv(at.a), iv(at.b), ImVec2(at.uv0.x, at.uv0.y), ImVec2(at.uv1.x, at.uv1.y), rgba(color));
  } else {
    // A flipped picture has its rows the other way up, so v runs from 1 to 0.
    const float v0 = pic.flipped ? 1.0f : 0.0f;
    dl_->AddImage(id, iv(a), iv(b), ImVec2(0, v0), ImVec2(fill, 1 - v0), rgba(color));
  }
  // Dividing by fill restores the full width, so the caption stays put while the bar fills: at
  // fill 0.25 a 200 pixel bar is drawn 50 wide, and 50 / 0.25 is 200 again.
  caption(pic.caption, a, {a.x + (b.x - a.x) / fill, b.y}, color.a);
}

// Writes the words that belong on a picture. The corners a and b are top-left and bottom-right
// with y down, unlike the UiRects that paintText takes.
void UiPainter::caption(const Caption& c, glm::vec2 a, glm::vec2 b, float alpha) {
  const float w = b.x - a.x, h = b.y - a.y;
  const unsigned white = rgba({1, 1, 1, alpha});
  switch (c.place) {
    case Caption::Place::None:
      return;
    case Caption::Place::Centre:
    case Caption::Place::Top: {
      // As large as fits: half the height (a frame's title its own size), and the width with a margin.
      const UiRect whole{{a.x, height_ - b.y}, {b.x, height_ - a.y}};
      const bool top = c.place == Caption::Place::Top;
      const FrameTitle title = frameTitle(whole);
      // In a 200 x 100 rectangle a centred caption starts at size 45. If it measures 300 wide at
      // that size, over the 172 allowed, it shrinks to 45 * 172 / 300, about 26.
      float size = top ? title.size : std::min(h * 0.45f, 64.0f);
      const float tw = font_->CalcTextSizeA(size, FLT_MAX, 0, c.text.c_str()).x;
      if (tw > w * 0.86f) size *= w * 0.86f / tw;
      if (size < 5) return;
      paintText(c.text, top ? title.band : whole, size, white, true, false);
      return;
    }
    case Caption::Place::Page: {
      // The info panel: the game's name over its controls, keyboard on the left, the rest on the right.
      const std::vector<ControlLine> lines = controlLinesFor(bindings_);
      // The search starts at 1 to step over the heading that opens the left half; the next heading
      // begins the right half.
      size_t split = 1;
      while (split < lines.size() && !lines[split].heading) ++split;
      // The longer half sets the row count, and two more rows leave space for the large title.
      const size_t rows = std::max(split, lines.size() - split) + 2;
      // As large as the rows allow, and small enough that each half's two columns fit in it.
      float keysWidth = 0, whatWidth = 0;
      for (const ControlLine& l : lines)
        if (!l.heading) {
          // Measured at size 1, the widths are multiples of the font size, so the size that fits
          // can be solved for directly below. The 2.5 added there is the indent plus the gap
          // between the columns.
          keysWidth = std::max(keysWidth, font_->CalcTextSizeA(1, FLT_MAX, 0, l.keys.c_str()).x);
          whatWidth = std::max(whatWidth, font_->CalcTextSizeA(1, FLT_MAX, 0, l.what.c_str()).x);
        }
      const float size = std::min({h * 0.86f / (static_cast<float>(rows) * 1.2f), 30.0f,
                                   w * 0.44f / (keysWidth + whatWidth + 2.5f)});
      if (size < 5) return;
      const float whatAt = keysWidth * size + size * 2.5f;
      dl_->AddText(font_, size * 1.8f, ImVec2(a.x + w * 0.05f, a.y + h * 0.04f), white, "OUTPOST");
      for (size_t i = 0; i < lines.size(); ++i) {
        const bool right = i >= split;
        const float x = a.x + w * (right ? 0.53f : 0.05f);
        // Rows in the right half count from split, so both halves start at the same height, 2.6
        // font sizes below the top of the title.
        const float y = a.y + h * 0.04f + size * 2.6f + static_cast<float>(right ? i - split : i) * size * 1.2f;
        if (lines[i].heading) {
          dl_->AddText(font_, size, ImVec2(x, y), rgba({1, 0.85f, 0.4f, alpha}), lines[i].keys.c_str());
          continue;
        }
        dl_->AddText(font_, size, ImVec2(x + size, y), white, lines[i].keys.c_str());
        dl_->AddText(font_, size, ImVec2(x + whatAt, y), white, lines[i].what.c_str());
      }
      return;
    }
  }
}

// Draws text in a y-up rectangle, breaking it into lines first. Nothing is clipped: centred text
// taller than the rectangle sticks out equally above and below, and without wrap a long line runs
// past the sides.
void UiPainter::paintText(const std::string& text, const UiRect& r, float size, unsigned color, bool center,
                          bool wrap) {
  if (text.empty() || size < 1) return;
  const glm::vec2 a = top({r.min.x, r.max.y});
  const float w = r.size().x, h = r.size().y;
  const float wrapWidth = wrap ? std::max(w, size) : 0;
  // The wrap function takes a scale relative to the font's native size, while the measuring and
  // drawing calls take pixels.
  const float scale = size / font_->FontSize;
  // Lines first (explicit breaks, then word wrap), so that each one can be centred.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  // A fixed array on the stack avoids an allocation per text; lines after the 64th are not drawn.
  Line lines[64];
  int count = 0;
  const char* s = text.c_str();
  const char* end = s + text.size();
  while (s < end && count < 64) {
    const char* nl = std::find(s, end, '\n');
    const char* lineEnd = nl;
    if (wrapWidth > 0) {
      const char* cut = font_->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
      // A cut at s itself would make no progress, so the rest of the line up to the break is then
      // taken whole.
      if (cut > s && cut < nl) lineEnd = cut;
    }
    const float lw = font_->CalcTextSizeA(size, FLT_MAX, 0, s, lineEnd).x;
    lines[count++] = {s, lineEnd, lw};
    s = lineEnd;
    // Skips the blanks at a wrap, so the next line doesn't start with them, and at most one line
    // break. "a\n\nb" therefore keeps its empty middle line, and blanks that follow an explicit
    // break stay as indentation.
    while (s < end && (*s == ' ' || (*s == '\n' && s == nl))) {
      const bool wasBreak = *s == '\n';
      ++s;
      if (wasBreak) break;
    }
  }
  const float lineHeight = size * 1.15f;
  const float total = lineHeight * static_cast<float>(count);
  // Light text gets a dark rim, so that it reads on a bright sky or a pale wall as well as on a panel.
  const unsigned rim = textRim(color);
  // The rim is a twentieth of the font size, 2 pixels at size 40, and at least 1 so that it shows
  // on small text.
  const float o = std::max(1.0f, size / 20);
  float y = center ? a.y + (h - total) / 2 : a.y;
  for (int i = 0; i < count; ++i, y += lineHeight) {
    const float x = center ? a.x + (w - lines[i].width) / 2 : a.x;
    if (rim)
      for (const ImVec2 d : {ImVec2(-o, -o), ImVec2(o, -o), ImVec2(-o, o), ImVec2(o, o), ImVec2(0, o * 1.5f)})
        dl_->AddText(font_, size, ImVec2(x + d.x, y + d.y), rim, lines[i].begin, lines[i].end);
    dl_->AddText(font_, size, ImVec2(x, y), color, lines[i].begin, lines[i].end);
  }
}

// Draws one object and then its children, so children lie over their parent and come later in
// hits_, the order controlAt depends on. `scale` gathers the scales of the ancestors; `alpha` is
// handed down unchanged, as a fade's opacity applies just to the object's own image.
void UiPainter::paintNode(engine::SceneObject& o, const UiRect& parent, float scale, float alpha, bool isRoot) {
  auto* rt = o.getComponent<engine::RectTransform>();
  glm::vec2 localScale(o.transform.localScale().x, o.transform.localScale().y);
  UiPose pose;
  if (auto* anim = o.getComponent<engine::Animator>()) {
    pose = uiPose(*anim);
    // Returning here leaves out the whole subtree and its hit entries, so a closed dialog can't
    // catch clicks.
    if (pose.scale <= 0) return;  // a closed dialog
    localScale *= pose.scale;
  }
  UiRect r = isRoot ? parent : placeRect(parent, rt, localScale, scale);
  if (!rt && !isRoot)
    if (auto* touch = o.getComponent<kits::joystick::TouchControl>()) {
      // A picture on an on-screen control shows in the control's own area.
      const engine::Rect a = touch->pixelArea();
      r = {{a.x, a.y}, {a.x + a.width, a.y + a.height}};
    }
  // Font sizes and offsets below have a single scale, so the x axis stands for both, and its
  // absolute value keeps a mirrored element's children at a positive size. A canvas scale of 0.5
  // with a local scale of 0.8 gives 0.4.
  const float childScale = isRoot ? scale : scale * std::abs(localScale.x);

  auto* button = o.getComponent<engine::Button>();
  const bool usable = button && button->interactable && button->isActiveAndEnabled();
  // The button's colour tint over its own picture: pressed, hovered, unusable.
  glm::vec4 tint(1);
  if (button) {
    const bool over = r.contains(pointer_);
    if (!usable) tint = {0.78f, 0.78f, 0.78f, 0.5f};
    else if (over && pointerHeld_) tint = {0.78f, 0.78f, 0.78f, 1};
    else if (over) tint = {0.96f, 0.96f, 0.96f, 1};
  }
  bool hit = false;
  if (auto* img = o.getComponent<engine::Image>(); img && img->isActiveAndEnabled()) {
    glm::vec4 c = img->color;
    // A fade replaces the picture's own opacity rather than multiplying it, so a cover stored as
    // transparent can still darken the screen.
    if (pose.alpha >= 0) c.a = pose.alpha;
    image(r, img->sprite, c * tint * glm::vec4(1, 1, 1, alpha), img->fillAmount);
    hit = img->raycastTarget;
  } else if (auto* slider = o.getComponent<engine::Slider>(); slider && slider->isActiveAndEnabled()) {
    const float span = slider->maxValue - slider->minValue;
    // An empty range shows an empty bar instead of dividing by zero.
    const float f = span != 0 ? (slider->value - slider->minValue) / span : 0;
    image(r, "", {0.1f, 0.1f, 0.1f, 0.7f * alpha}, 1);
    image(r, "SliderFill", {1, 1, 1, alpha}, f);
  } else if (button) {
    image(r, "Button", tint * glm::vec4(0.6f, 0.6f, 0.6f, alpha), 1);  // a button with no picture of its own
    hit = true;
  }
  // A button is entered even if its picture is no raycast target. A raycast picture without a
  // button is entered too, because it blocks whatever lies beneath it.
  if (hit || button) hits_.push_back({r, &o});
  if (auto* t = o.getComponent<engine::Text>(); t && t->isActiveAndEnabled())
    paintText(t->text, r, static_cast<float>(t->fontSize) * childScale, rgba(t->color * glm::vec4(1, 1, 1, alpha)),
              true, true);
  for (engine::SceneObject* c : o.children())
    if (c->activeSelf()) paintNode(*c, r, childScale, alpha, false);
}

// Called twice a frame, once for each side of the canvases. Each draw's rectangle goes through its
// matrix into four y-down corners; shapes follow those corners, while text stays upright in the
// box around them.
void UiPainter::paintGui(engine::Engine& eng, bool underCanvases) {
  const std::vector<engine::GuiDraw>& draws = eng.gui().draws();
  guiOrder_.clear();
  for (size_t i = 0; i < draws.size(); ++i)
    if (draws[i].underCanvases == underCanvases) guiOrder_.push_back(i);
  // Lower depth is in front: the deepest draws go first, in the order drawn among equals (sorted in
  // place: a stable sort takes a buffer from the heap every frame).
  std::sort(guiOrder_.begin(), guiOrder_.end(), [&](size_t a, size_t b) {
    // Comparing the indices settles equal depths, which gives the unstable sort one definite
    // order.
    return draws[a].depth != draws[b].depth ? draws[a].depth > draws[b].depth : a < b;
  });
  const glm::vec2 pointer = top(pointer_);
  for (size_t idx : guiOrder_) {
    const engine::GuiDraw& d = draws[idx];
    const engine::GuiRect& gr = d.rect;
    glm::vec2 q[4];
    const glm::vec2 local[4] = {{gr.x, gr.y}, {gr.x + gr.width, gr.y}, {gr.x + gr.width, gr.y + gr.height},
                                {gr.x, gr.y + gr.height}};
    for (int i = 0; i < 4; ++i) q[i] = glm::vec2(d.matrix * glm::vec3(local[i], 1));
    // The determinant is the factor by which the matrix changes area, so its root is the mean
    // change in length: scaling by 2 and 8 gives 16, and text grows 4 times. Rotation leaves it at
    // 1.
    const float matScale = std::sqrt(std::abs(glm::determinant(glm::mat2(d.matrix))));
    const float textSize = (d.fontSize > 0 ? static_cast<float>(d.fontSize) : kGuiFontSize) * matScale;
    // The bounds have y up for paintText, so the largest y-down value becomes the lower edge.
    const UiRect box{{std::min({q[0].x, q[1].x, q[2].x, q[3].x}), height_ - std::max({q[0].y, q[1].y, q[2].y, q[3].y})},
                     {std::max({q[0].x, q[1].x, q[2].x, q[3].x}), height_ - std::min({q[0].y, q[1].y, q[2].y, q[3].y})}};
    const bool over = inQuad(q, pointer);
    auto texture = [&](std::string_view name, glm::vec4 color) {
      const Picture& pic = pictures_.get(name);
      // Unlike image(), a missing picture draws nothing here.
      if (!pic.texture) return;
      const float v0 = pic.flipped ? 1.0f : 0.0f, v1 = 1 - v0;
      dl_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic.texture)), iv(q[0]), iv(q[1]), iv(q[2]),
                        iv(q[3]), ImVec2(0, v0), ImVec2(1, v0), ImVec2(1, v1), ImVec2(0, v1), rgba(color));
    };
    const glm::vec4 textColor = (over && pointerHeld_ ? d.pressedTextColor : over ? d.hoverTextColor : d.textColor) * d.color;
    switch (d.kind) {
      case engine::GuiDraw::Kind::Texture:
        texture(d.texture, d.color);
        caption(pictures_.get(d.texture).caption, {box.min.x, height_ - box.max.y}, {box.max.x, height_ - box.min.y},
                d.color.a);
        break;
      case engine::GuiDraw::Kind::Box:
        dl_->AddQuadFilled(iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3]), rgba(glm::vec4(0.1f, 0.1f, 0.1f, 0.6f) * d.color));
        // A box's text is its title: centred across its top band, two lines high (all of a box that short).
        paintText(d.text, {{box.min.x, std::max(box.min.y, box.max.y - 2 * textSize)}, box.max}, textSize,
                  rgba(textColor), true, true);
        break;
      case engine::GuiDraw::Kind::Button:
        if (!d.texture.empty()) {
          texture(d.texture, d.color);
        } else {
          const glm::vec4 plate = over ? glm::vec4(0.35f, 0.35f, 0.38f, 0.9f) : glm::vec4(0.22f, 0.22f, 0.25f, 0.85f);
          dl_->AddQuadFilled(iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3]), rgba(plate * d.color));
          dl_->AddQuad(iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3]), rgba(glm::vec4(0.6f, 0.6f, 0.65f, 0.9f) * d.color));
        }
        paintText(d.text, box, textSize, rgba(textColor), true, true);
        // The real corners are kept, not the bounding box, so a rotated button is hit just where
        // it is drawn.
        guiHits_.push_back({{q[0], q[1], q[2], q[3]}});
        break;
      case engine::GuiDraw::Kind::Label:
        paintText(d.text, box, textSize, rgba(textColor), false, true);
        break;
    }
  }
}

// Banners are drawn as they are met and leave the rest of the screen usable. Of the other ads just
// the last in the list is shown, over everything painted before it, and adShown_ reports that one
// is up.
void UiPainter::paintAds(double time, double frameTime) {
  adnetworks::Simulation& sim = adnetworks::Simulation::get();
  adShown_ = false;
  const adnetworks::ScreenAd* newest = nullptr;
  const float s = canvasScale(width_, height_);
  for (const adnetworks::ScreenAd& ad : sim.screen()) {
    const std::string label = std::string(adNetworkLabel(ad.network)) +
                              (ad.kind == adnetworks::AdKind::Video       ? " video"
                               : ad.kind == adnetworks::AdKind::TestSuite ? " test suite"
                               : ad.kind == adnetworks::AdKind::Banner    ? " banner"
                                                                          : " interstitial");
    if (ad.kind == adnetworks::AdKind::Banner) {
      const float h = 90 * s;
      const float y = ad.placement == "top" ? 0 : height_ - h;
      dl_->AddRectFilled(ImVec2(width_ * 0.2f, y), ImVec2(width_ * 0.8f, y + h), rgba({0.95f, 0.95f, 0.85f, 1}));
      paintText("Ad: " + label, {{width_ * 0.2f, height_ - y - h}, {width_ * 0.8f, height_ - y}}, 36 * s,
                rgba({0.2f, 0.2f, 0.2f, 1}), true, false);
      continue;
    }
    newest = &ad;
  }
  if (!newest) return;
  adShown_ = true;
  // A different ad restarts the clock, so one uncovered by closing another gets its full time.
  if (newest->id != adId_) {
    adId_ = newest->id;
    adSince_ = time;
  }
  const double left = adSecondsLeft(newest->closesAtFrame, sim.frame(), frameTime, time - adSince_);
  dl_->AddRectFilled(ImVec2(0, 0), ImVec2(width_, height_), rgba({0.08f, 0.09f, 0.14f, 0.97f}));
  const std::string name = std::string(adNetworkLabel(newest->network));
  paintText(name + (newest->kind == adnetworks::AdKind::Video ? " video ad" : " ad"),
            {{0, height_ * 0.5f}, {width_, height_ * 0.7f}}, 80 * s, rgba({1, 1, 1, 1}), true, false);
  paintText("A placeholder: it closes by itself in " + std::to_string(std::max(0, static_cast<int>(std::ceil(left)))) +
                " s, or click to close it",
            {{0, height_ * 0.3f}, {width_, height_ * 0.45f}}, 36 * s, rgba({0.8f, 0.8f, 0.85f, 1}), true, true);
  if (time - adSince_ >= kAdSeconds) sim.closeTop();  // the network's own close comes in its pump
}

// The smaller of the painter's own limit and the time until the network's closing frame; a closing
// frame of 0 means there is none. With 60 frames to go at 1/60 s and 1.5 s already shown, min(2.5,
// 1) gives 1. The result can fall below zero, which the countdown text clamps.
double adSecondsLeft(std::uint64_t closesAtFrame, std::uint64_t frame, double frameTime, double shownFor) {
  const double own = kAdSeconds - shownFor;
  if (closesAtFrame == 0) return own;
  // The frame numbers are unsigned, so a closing frame already past must be caught before
  // subtracting.
  const double frames = closesAtFrame > frame ? static_cast<double>(closesAtFrame - frame) : 0;
  return std::min(own, frames * (frameTime > 0 ? frameTime : 1.0 / 60));  // the first frame may not be timed yet
}

void UiPainter::clickAd() { adnetworks::Simulation::get().closeTop(); }

// Draws texts that stand in the world, projected to the screen at an upright angle. It relies on
// found_ having been refreshed earlier in the same paint.
void UiPainter::paintWorldTexts(const glm::mat4& viewProj) {
  for (engine::Text* t : found_.first) {
    if (!t->isActiveAndEnabled() || t->text.empty()) continue;
    engine::SceneObject& o = t->object();
    bool onCanvas = false;
    // The search includes the object itself; a text under a canvas is left to paintNode and would
    // otherwise appear twice.
    for (engine::SceneObject* p = &o; p && !onCanvas; p = p->parent()) onCanvas = p->getComponent<engine::Canvas>();
    if (onCanvas) continue;
    float k = 1;
    if (auto* anim = o.getComponent<engine::Animator>()) k = uiPose(*anim).scale;
    const glm::vec4 clip = viewProj * glm::vec4(o.transform.position(), 1);
    // This has to come before the division by clip.w, which would blow up near zero and mirror
    // points behind the camera.
    if (k <= 0 || clip.w <= 0.1f) continue;  // hidden, or behind the camera
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The margin past the screen's edge at 1 keeps a text whose centre has just left the view from
    // vanishing while part of it still shows.
    if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f) continue;
    // Nearer is larger, as a text in the world would be, but never too small to read.
    const float readable = std::min(static_cast<float>(t->fontSize), 30.0f) * height_ / 900;
    // On a 720 high screen, font size 20 at clip.w 8 gives 20 pixels. At 16 it would give 10, but
    // the readable minimum of 20 * 720 / 900 holds it at 16.
    const float size = std::clamp(static_cast<float>(t->fontSize) * 8 * k * height_ / 720 / clip.w, readable, 120.0f);
    const glm::vec2 at{(ndc.x * 0.5f + 0.5f) * width_, (0.5f - ndc.y * 0.5f) * height_};
    // The rectangle only serves to centre the text on the point, so it may reach beyond the
    // screen.
    const UiRect r{{at.x - width_, height_ - at.y - size}, {at.x + width_, height_ - at.y + size}};
    paintText(t->text, r, size, rgba(t->color), true, false);
  }
}

// The pointer comes in with y down and is stored with y up. Without viewProj the world texts are
// left out and the rest is painted as usual.
void UiPainter::paint(engine::Engine& eng, int width, int height, glm::vec2 pointer, bool pointerHeld,
                      double time, const glm::mat4* viewProj) {
  dl_ = ImGui::GetBackgroundDrawList();
  bindings_ = &engine::Bindings::of(eng);
  if (!font_) font_ = ImGui::GetFont();
  width_ = static_cast<float>(width);
  height_ = static_cast<float>(height);
  pointer_ = {pointer.x, height_ - pointer.y};
  pointerHeld_ = pointerHeld;
  hits_.clear();
  guiHits_.clear();

  // Refreshes both lists, the texts in first and the canvases in second, before anything below
  // reads them.
  found_.find(eng);
  if (viewProj) paintWorldTexts(*viewProj);  // in the world, under every canvas
  paintGui(eng, true);                       // screen effects over the view, under the HUD

  canvases_.assign(found_.second.begin(), found_.second.end());
  // Canvases inside other canvases are drawn with them.
  std::erase_if(canvases_, [](engine::Canvas* c) {
    for (engine::SceneObject* p = c->object().parent(); p; p = p->parent())
      if (p->getComponent<engine::Canvas>()) return true;
    return !c->isActiveAndEnabled();
  });
  // By sorting order, those of equal order as found; a few canvases, sorted in place (a stable
  // sort takes a buffer from the heap every frame).
  for (size_t i = 1; i < canvases_.size(); ++i) {
    engine::Canvas* c = canvases_[i];
    size_t j = i;
    // The strict comparison stops at an equal order, so canvases that tie keep their places.
    // Orders 2, 1, 1 become 1, 1, 2 with the two ones as found.
    for (; j > 0 && c->sortingOrder < canvases_[j - 1]->sortingOrder; --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = c;
  }
  const UiRect screen{{0, 0}, {width_, height_}};
  const float scale = canvasScale(width_, height_);
  for (engine::Canvas* c : canvases_) paintNode(c->object(), screen, scale, 1, true);  // a root canvas covers the screen

  paintGui(eng, false);
  paintAds(time, eng.time.unscaledDeltaTime);
}

// Takes y-down pixels and searches the newest entries first, as what was drawn last lies on top.
// From the object hit it climbs to the nearest active button, so a click on a picture inside a
// button counts for that button. An empty result means there is none.
std::string UiPainter::controlAt(glm::vec2 p) const {
  const glm::vec2 q{p.x, height_ - p.y};
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!it->rect.contains(q)) continue;
    for (engine::SceneObject* o = it->object.get(); o; o = o->parent())
      if (auto* b = o->getComponent<engine::Button>(); b && b->isActiveAndEnabled()) return o->path();
    return "";  // the topmost picture takes the click even with no button behind it
  }
  return "";
}

// The stored corners have y down like p, so no flip is needed here, unlike in controlAt.
bool UiPainter::guiButtonAt(glm::vec2 p) const {
  return std::any_of(guiHits_.begin(), guiHits_.end(), [&](const GuiHit& h) { return inQuad(h.corner, p); });
}

}  // namespace outpost::desktop

/*
 * Turns anchors, screen size and animator state into the numbers a painter draws with; nothing
 * here draws or keeps state. canvasScale gives the factor for a whole canvas, and placeRect
 * applies it from parent to child, since a child's anchors need its parent's finished rectangle.
 * uiPose reads how far a dialog or fade has got.
 */
#include "app/desktop/UiLayout.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <cmath>

namespace outpost::desktop {

// A side under one pixel counts as one, which keeps the scale above zero. A 1920 x 2160 screen
// gives sqrt(1 * 2), about 1.41.
float canvasScale(float screenWidth, float screenHeight) {
  const float w = std::max(screenWidth, 1.0f) / kReferenceWidth;
  const float h = std::max(screenHeight, 1.0f) / kReferenceHeight;
  return std::sqrt(w * h);  // halfway between matching the width and matching the height, in log space
}

// On a parent 200 wide, with both anchors and the pivot at 0.5, sizeDelta 50 and scale 2, the
// child is 100 wide and spans 50 to 150.
UiRect placeRect(const UiRect& parent, const engine::RectTransform* rt, glm::vec2 localScale, float scale) {
  if (!rt) return parent;
  const glm::vec2 psize = parent.size();
  const glm::vec2 amin = parent.min + rt->anchorMin * psize;
  const glm::vec2 amax = parent.min + rt->anchorMax * psize;
  const glm::vec2 size = (amax - amin) + rt->sizeDelta * scale;
  const glm::vec2 pivot = amin + (amax - amin) * rt->pivot + rt->anchoredPosition * scale;
  UiRect r{pivot - size * rt->pivot, pivot - size * rt->pivot + size};
  // The transform's scale works around the pivot.
  r.min = pivot + (r.min - pivot) * localScale;
  r.max = pivot + (r.max - pivot) * localScale;
  // A negative scale mirrors the corners; swapping them keeps min below max, which contains()
  // relies on.
  if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
  if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
  return r;
}

FrameTitle frameTitle(const UiRect& frame) {
  const glm::vec2 size = frame.size();
  const float text = std::min(size.y * 0.12f, 64.0f);
  const float top = frame.max.y - std::min(size.x, size.y) * kFrameRim;
  return {{{frame.min.x, top - text * 2}, {frame.max.x, top}}, text};
}

UiPose uiPose(const engine::Animator& anim) {
  constexpr float kPop = 0.25f, kFade = 1;
  if (!anim.isActiveAndEnabled()) return {};
  std::string s(anim.currentStateName());
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto has = [&](const char* w) { return s.find(w) != std::string::npos; };
  const float t = anim.stateTime();
  if (has("fadeout")) return {1, std::min(1.0f, t / kFade)};      // darkening: the cover comes up
  if (has("fadein")) return {1, std::max(0.0f, 1 - t / kFade)};   // the cover goes away
  // Tested before "close", which "closed" also contains.
  if (has("closed") || has("hidden")) return {0, -1};
  if (has("close") || has("hide")) return {std::max(0.0f, 1 - t / kPop), -1};
  if (has("open") || has("show")) return {std::min(1.0f, t / kPop), -1};
  return {};
}

}  // namespace outpost::desktop

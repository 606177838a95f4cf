#include "app/desktop/UiLayout.h"

#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

namespace outpost::desktop {

float canvasScale(float screenWidth, float screenHeight) {
  const float w = std::max(screenWidth, 1.0f) / kReferenceWidth;
  const float h = std::max(screenHeight, 1.0f) / kReferenceHeight;
  return std::sqrt(w * h);  // halfway between matching the width and matching the height, in log space
}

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
  if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
  if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
  return r;
}

}  // namespace outpost::desktop

// Where UI rectangles land on the screen: a rectangle is anchored on its parent's (fractions
// of the parent on each axis), offset and sized in reference pixels, turned around its pivot
// and scaled by its transform. Canvases are laid out for a 1920 x 1080 reference screen and
// scaled to the real one, matching width and height half and half.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Animator;
class RectTransform;
}

namespace outpost::desktop {

inline constexpr float kReferenceWidth = 1920;
inline constexpr float kReferenceHeight = 1080;

// Screen pixels, y up from the bottom-left corner (the UI's own axes).
struct UiRect {
  glm::vec2 min{0}, max{0};
  [[nodiscard]] glm::vec2 size() const { return max - min; }
  [[nodiscard]] bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
};

// Reference pixels to screen pixels.
[[nodiscard]] float canvasScale(float screenWidth, float screenHeight);

// The rectangle of a child. Without a RectTransform the child fills its parent. `scale` is the
// canvas scale times the scales of the ancestors; `localScale` is the child's own.
[[nodiscard]] UiRect placeRect(const UiRect& parent, const engine::RectTransform* rt, glm::vec2 localScale,
                               float scale);

// A frame's light rim, as a fraction of the frame's shorter side (its title keeps clear of it).
inline constexpr float kFrameRim = 0.0225f;

// Where a frame's title is written: a band across the top of `frame`, clear of its rim by half
// the title's size, the same on every frame; `size` is the title's largest font size in pixels
// (a long title is written smaller to fit the frame's width).
struct FrameTitle {
  UiRect band;
  float size = 0;
};
[[nodiscard]] FrameTitle frameTitle(const UiRect& frame);

// UI animations by their state: dialogs pop open and shut (the clip scales the element) and
// fades take the picture's opacity from clear to full or back, so the state's name and time say
// what the element looks like now. A switched-off animator plays nothing.
struct UiPose {
  float scale = 1;
  float alpha = -1;  // the picture's opacity; -1: its own
};
[[nodiscard]] UiPose uiPose(const engine::Animator& anim);

}  // namespace outpost::desktop

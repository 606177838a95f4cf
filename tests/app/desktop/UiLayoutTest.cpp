// Where UI rectangles land: anchors, pivots, offsets and sizes from the reference screen.
#include "app/desktop/UiLayout.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

using outpost::desktop::placeRect;
using outpost::desktop::UiRect;

TEST(UiLayout, AnchorsPivotsOffsetsAndScale) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size, localScale;
    UiRect expected;
  };
  // A 1280 x 720 screen: the canvas scale is 2/3.
  const UiRect screen{{0, 0}, {1280, 720}};
  const float k = outpost::desktop::canvasScale(1280, 720);
  ASSERT_FLOAT_EQ(k, 2.0f / 3.0f);
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {1, 1}, {{540, 310}, {740, 410}}},
      {"top-right corner, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {-60, -60}, {600, 60}, {1, 1},
       {{840, 640}, {1240, 680}}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-150, -150}, {1, 1}, {{50, 50}, {1230, 670}}},
      {"stretched across, fixed height", {0.15f, 0.08f}, {0.85f, 0.08f}, {0.5f, 0.5f}, {0, 0}, {0, 36}, {1, 1},
       {{192, 45.6f}, {1088, 69.6f}}},
      {"scaled around its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 150}, {2, 0.5f},
       {{640, 360}, {1040, 410}}},
  };
  for (const Case& c : cases) {
    engine::RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    const UiRect r = placeRect(screen, &rt, c.localScale, k);
    EXPECT_NEAR(r.min.x, c.expected.min.x, 0.01) << c.what;
    EXPECT_NEAR(r.min.y, c.expected.min.y, 0.01) << c.what;
    EXPECT_NEAR(r.max.x, c.expected.max.x, 0.01) << c.what;
    EXPECT_NEAR(r.max.y, c.expected.max.y, 0.01) << c.what;
  }
  // Without a rectangle of its own a child fills its parent.
  const UiRect child = placeRect({{10, 20}, {30, 40}}, nullptr, {1, 1}, k);
  EXPECT_EQ(child.min, glm::vec2(10, 20));
  EXPECT_EQ(child.max, glm::vec2(30, 40));
}

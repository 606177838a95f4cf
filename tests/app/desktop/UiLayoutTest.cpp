// Where UI rectangles land: anchors, pivots, offsets and sizes from the reference screen.
#include "support/World.h"

#include "app/desktop/Models.h"
#include "app/desktop/Pictures.h"
#include "app/desktop/UiLayout.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using outpost::desktop::placeRect;
using outpost::desktop::UiRect;

namespace {

// The screen shapes we ship for: 16:9, a phone's 19.5:9 and 4:3.
constexpr std::pair<int, int> kScreens[] = {{1280, 720}, {2340, 1080}, {1280, 960}};

// The game's scene `scene` on a screen of that size, two frames in (null, with a failure, if it
// does not load).
std::unique_ptr<testing_support::World> sceneOnScreen(const char* scene, int width, int height) {
  engine::EngineConfig config;
  config.screenWidth = width;
  config.screenHeight = height;
  auto w = std::make_unique<testing_support::World>(config);
  std::string error;
  if (!w->eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error) || !w->eng.scenes().switchTo(scene)) {
    ADD_FAILURE() << scene << ": " << error;
    return nullptr;
  }
  w->frames(2);
  return w;
}

// Where a child of the screen's canvas lands on that screen.
UiRect onScreen(const engine::SceneObject& o, int width, int height) {
  const auto W = static_cast<float>(width), H = static_cast<float>(height);
  return placeRect({{0, 0}, {W, H}}, o.getComponent<engine::RectTransform>(), glm::vec2(o.transform.localScale()),
                   outpost::desktop::canvasScale(W, H));
}

// Where an object under the screen's canvas lands, through its parents' rectangles.
UiRect nestedOnScreen(const engine::SceneObject& o, int width, int height) {
  std::vector<const engine::SceneObject*> chain;
  for (const engine::SceneObject* p = &o; p && p->parent(); p = p->parent()) chain.push_back(p);
  const auto W = static_cast<float>(width), H = static_cast<float>(height);
  UiRect r{{0, 0}, {W, H}};
  float scale = outpost::desktop::canvasScale(W, H);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const glm::vec2 local((*it)->transform.localScale());
    r = placeRect(r, (*it)->getComponent<engine::RectTransform>(), local, scale);
    scale *= local.x;
  }
  return r;
}

}  // namespace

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

// The five mission buttons stand in one row that fits the narrowest screen we ship for (4:3).
TEST(UiLayout, EveryMissionButtonIsWhollyOnScreenAtEveryAspect) {
  for (auto [width, height] : kScreens) {
    const auto w = sceneOnScreen("3_MissionSelection", width, height);
    ASSERT_NE(w, nullptr);
    for (const char* m : {"Mission1", "Mission2", "Mission3", "Mission4", "Mission5"}) {
      engine::SceneObject* o = w->find((std::string("Canvas/Missions/") + m).c_str());
      ASSERT_NE(o, nullptr) << m;
      const UiRect r = onScreen(*o, width, height);
      EXPECT_GE(r.min.x, 0) << width << "x" << height << ": " << m << " is cut off on the left";
      EXPECT_LE(r.max.x, static_cast<float>(width)) << width << "x" << height << ": " << m << " is cut off on the right";
    }
  }
}

// The store's strip shows the guns beside each other: the longer gun the longer picture, the
// longest filling its place without touching its neighbours. At their true sizes the knife and
// the pistol were a few pixels beside the rifles; now the shortest is drawn at least 40 % as
// long as the longest.
TEST(UiLayout, TheStoresStripShowsTheGunsInOrderOfLengthTheShortOnesLargeEnoughToSee) {
  const auto w = sceneOnScreen("2_Menu", 1280, 720);
  ASSERT_NE(w, nullptr);
  const char* const strip[] = {"Knife", "M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper"};
  constexpr float kSpacing = 72.5f;  // between the strip's pictures
  std::vector<std::pair<float, float>> metresAndDrawn;
  engine::SceneObject* canvas = w->find("Canvas");
  ASSERT_NE(canvas, nullptr);
  for (const char* gun : strip) {
    engine::SceneObject* o = canvas->findChild(std::string("WeaponStore/StripRow/Strip/") + gun);
    ASSERT_NE(o, nullptr) << gun;
    const auto* image = o->getComponent<engine::Image>();
    ASSERT_NE(image, nullptr) << gun;
    std::vector<outpost::desktop::Part> parts;
    ASSERT_TRUE(outpost::desktop::gunParts(gun, parts)) << gun;
    const glm::vec2 size = o->getComponent<engine::RectTransform>()->sizeDelta;
    const auto at = outpost::desktop::placePicture(outpost::desktop::pictureContent(image->sprite), {0, 0}, size);
    metresAndDrawn.emplace_back(outpost::desktop::gunSideSize(parts).x, at.b.x - at.a.x);
  }
  float shortest = kSpacing, longest = 0;
  for (size_t i = 0; i < metresAndDrawn.size(); ++i) {
    shortest = std::min(shortest, metresAndDrawn[i].second);
    longest = std::max(longest, metresAndDrawn[i].second);
    for (size_t j = 0; j < metresAndDrawn.size(); ++j) {
      if (metresAndDrawn[i].first > metresAndDrawn[j].first + 0.02f) {
        EXPECT_GT(metresAndDrawn[i].second, metresAndDrawn[j].second + 1) << strip[i] << " is longer than " << strip[j];
      }
    }
  }
  EXPECT_GE(shortest, 0.4f * longest) << "the shortest gun is large enough to see";
  EXPECT_LE(longest, kSpacing) << "the longest gun overlaps its neighbours";
  EXPECT_GT(longest, 0.8f * kSpacing) << "the longest gun uses its place";
}

// Everything the store shows lies inside its frame at every aspect: the message that says what
// buying needs was written under the frame, over the menu's backdrop.
TEST(UiLayout, TheStoresControlsAndMessageLieInsideItsFrame) {
  for (auto [width, height] : kScreens) {
    const auto w = sceneOnScreen("2_Menu", width, height);
    ASSERT_NE(w, nullptr);
    engine::SceneObject* store = w->find("Canvas")->findChild("WeaponStore");
    ASSERT_NE(store, nullptr);
    const auto place = [&](const char* name) {
      engine::SceneObject* o = store->findChild(name);
      EXPECT_NE(o, nullptr) << name;
      return o ? onScreen(*o, width, height) : UiRect{};
    };
    const UiRect frame = place("Frame");
    for (const char* name : {"Showcase", "WeaponInfo", "Figures", "StripSelection", "PreviousButton", "NextButton",
                             "BuyButton", "ContinueButton", "CashPlate", "CashMessage"}) {
      const UiRect r = place(name);
      EXPECT_TRUE(r.min.x >= frame.min.x && r.min.y >= frame.min.y && r.max.x <= frame.max.x && r.max.y <= frame.max.y)
          << width << "x" << height << ": " << name << " leaves the frame";
    }
  }
}

// The main menu's controls lie apart at every aspect, on the home panel and the more panel: at
// 4:3 the cash's video control lay over the title banner's corner.
TEST(UiLayout, TheMainMenusControlsLieApartAtEveryAspect) {
  const std::vector<std::string> controls = {
      "Home/Title",        "Home/PlayButton", "Home/WeaponStoreButton", "Home/SettingsButton",   "Home/InfoButton",
      "Home/OptionsButton", "Home/MoreButton", "Home/QuitButton",        "Home/Cash",             "Home/Cash/WatchVideoButton",
      "More/MoreLinkButton", "More/ShareButton", "More/LikeButton",      "More/AdGame1Button",    "More/AdGame2Button",
      "More/BackButton"};
  for (auto [width, height] : kScreens) {
    const auto w = sceneOnScreen("2_Menu", width, height);
    ASSERT_NE(w, nullptr);
    std::vector<UiRect> at;
    for (const std::string& name : controls) {
      engine::SceneObject* o = w->find("Canvas")->findChild(name);
      ASSERT_NE(o, nullptr) << name;
      at.push_back(nestedOnScreen(*o, width, height));
    }
    for (size_t i = 0; i < at.size(); ++i)
      for (size_t j = i + 1; j < at.size(); ++j) {
        // Panels shown one at a time, and a control and what lies inside it (the cash and its
        // own video control), may share.
        if (controls[i].substr(0, 4) != controls[j].substr(0, 4) || controls[j].starts_with(controls[i] + "/")) continue;
        const bool apart = at[i].max.x <= at[j].min.x || at[j].max.x <= at[i].min.x || at[i].max.y <= at[j].min.y ||
                           at[j].max.y <= at[i].min.y;
        EXPECT_TRUE(apart) << width << "x" << height << ": " << controls[i] << " and " << controls[j];
      }
  }
}

// Every frame's title stands clear of its rim and of what the frame holds under it: each
// briefing's "Mission N: ..." line, the pause screen's first button, the messages of the fail,
// revive and completion screens; a briefing's locked note stays above the bottom rim. Before,
// the briefings' heading sat against the rim, and, clear of it, ran into the mission's line;
// the pause screen's title touched Resume.
TEST(UiLayout, EveryFramesTitleStandsClearOfWhatLiesUnderIt) {
  struct Case {
    const char* scene;
    const char* frame;
    const char* under;  // the highest thing in the frame under its title
  };
  const Case cases[] = {
      {"3_MissionSelection", "Canvas/Dialogs/Dialog1/Description", "Canvas/Dialogs/Dialog1/Description/Title"},
      {"3_MissionSelection", "Canvas/Dialogs/Dialog2/Description", "Canvas/Dialogs/Dialog2/Description/Title"},
      {"3_MissionSelection", "Canvas/Dialogs/Dialog3/Description", "Canvas/Dialogs/Dialog3/Description/Title"},
      {"3_MissionSelection", "Canvas/Dialogs/Dialog4/Description", "Canvas/Dialogs/Dialog4/Description/Title"},
      {"3_MissionSelection", "Canvas/Dialogs/Dialog5/Description", "Canvas/Dialogs/Dialog5/Description/Title"},
      {"2_Menu", "Canvas/Settings/Frame", "Canvas/Settings/SoundButton"},
      {"2_Menu", "Canvas/Quit/Frame", "Canvas/Quit/Question"},
      {"4_Mission1", "HUD/Pause/Frame", "HUD/Pause/ResumeButton"},
      {"4_Mission1", "HUD/Fail/Frame", "HUD/Fail/Tip"},
      {"4_Mission1", "HUD/Revive/Frame", "HUD/Revive/Message"},
      {"4_Mission1", "HUD/Complete/Frame", "HUD/Complete/RewardLabel"},
  };
  for (auto [width, height] : kScreens) {
    const float scale = outpost::desktop::canvasScale(static_cast<float>(width), static_cast<float>(height));
    // The top of what is drawn: a line's glyphs reach about half its size above its rectangle's
    // middle; a picture fills its rectangle.
    const auto top = [&](const engine::SceneObject& o) {
      const UiRect r = nestedOnScreen(o, width, height);
      const auto* text = o.getComponent<engine::Text>();
      return text ? (r.min.y + r.max.y) / 2 + static_cast<float>(text->fontSize) * scale / 2 : r.max.y;
    };
    const char* loaded = "";
    std::unique_ptr<testing_support::World> w;
    for (const Case& c : cases) {
      if (std::string_view(loaded) != c.scene) w = sceneOnScreen(loaded = c.scene, width, height);
      ASSERT_NE(w, nullptr);
      // Found under the top object, switched-off screens too (the mission's HUD waits for its flyover).
      const auto find = [&](std::string_view path) -> engine::SceneObject* {
        const size_t slash = path.find('/');
        for (const auto& o : w->eng.objects())
          if (!o->parent() && o->name == path.substr(0, slash)) return o->findChild(std::string(path.substr(slash + 1)));
        return nullptr;
      };
      engine::SceneObject* frame = find(c.frame);
      engine::SceneObject* under = find(c.under);
      ASSERT_NE(frame, nullptr) << c.frame;
      ASSERT_NE(under, nullptr) << c.under;
      const UiRect box = nestedOnScreen(*frame, width, height);
      const outpost::desktop::FrameTitle title = outpost::desktop::frameTitle(box);
      const float titleBottom = (title.band.min.y + title.band.max.y) / 2 - title.size / 2;
      EXPECT_LE(top(*under), titleBottom - title.size * 0.1f) << width << "x" << height << ": " << c.under;
      if (engine::SceneObject* locked = frame->findChild("Locked")) {
        const UiRect r = nestedOnScreen(*locked, width, height);
        const float rim = std::min(box.size().x, box.size().y) * outpost::desktop::kFrameRim;
        const float bottom = (r.min.y + r.max.y) / 2 - static_cast<float>(locked->getComponent<engine::Text>()->fontSize) * scale / 2;
        EXPECT_GE(bottom, box.min.y + rim) << width << "x" << height << ": " << c.frame << "'s locked note";
      }
    }
  }
}

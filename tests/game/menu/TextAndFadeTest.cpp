// Presentation effects: the typewriter, the animator fade, the texture fade and the
// rewarded-video status overlay.
#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/render/Gui.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/menu/fadeOUT.h"

using testing_support::World;

TEST(TypeWriterEffect, TypesAfterWhatTheTextHeldKeepingTheSpacesAroundALineBreak) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Briefing
    components:
      - {type: Text, text: "> "}
      - {type: TypeWriterEffect, textToType: "Go NEWLINE now", myText: "Briefing:Text"}
)"));
  auto* text = w.get<engine::Text>("Briefing");
  w.seconds(1.95);
  EXPECT_EQ(text->text, "> ");
  w.seconds(0.1);
  EXPECT_EQ(text->text, "> G");
  w.seconds(0.25);
  EXPECT_EQ(text->text, "> Go");
  // At 2.8 s the third character has come (2.5 s) and the fourth, the break (2.75 s): the whole
  // marker counts as one character.
  w.seconds(0.5);
  EXPECT_EQ(text->text, "> Go \n") << "the space before the marker, then the break";
  // "Go \n now" has 8 characters: complete 2 + 7 x 0.25 = 3.75 s after the start.
  w.seconds(0.85);
  EXPECT_EQ(text->text, "> Go \n no");
  w.seconds(0.15);
  EXPECT_EQ(text->text, "> Go \n now");
  engine::SceneObject* briefing = w.find("Briefing");
  // A second run would show as extra text, since 5 s is longer than the 3.75 s a full run takes.
  briefing->setActive(false);
  briefing->setActive(true);
  w.seconds(5);
  EXPECT_EQ(text->text, "> Go \n now") << "types once per object life";
}

// A gives no textToType, so ABC is the component's own default, typed at 2, 2.25 and 2.5 s.
TEST(TypeWriterEffect, TheDefaultTextIsCompleteAfterTwoAndAHalfSecondsAndAnEmptyOneTypesNothing) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: A
    components: [{type: Text}, {type: TypeWriterEffect, myText: "A:Text"}]
  - name: Empty
    components: [{type: Text}, {type: TypeWriterEffect, myText: "Empty:Text", textToType: ""}]
)"));
  w.seconds(2.45);
  EXPECT_EQ(w.get<engine::Text>("A")->text, "AB");
  w.seconds(0.1);
  EXPECT_EQ(w.get<engine::Text>("A")->text, "ABC");
  w.seconds(3);
  EXPECT_EQ(w.get<engine::Text>("A")->text, "ABC");
  EXPECT_EQ(w.get<engine::Text>("Empty")->text, "");
  EXPECT_EQ(w.log.errors(), 0);
}

// The scene gives the fader no speed, so the change from 1 to 3 comes from the fader itself.
TEST(UI_Fader, StartsTheAnimatorAfterItsDelayAndPlaysItsFadeAtItsSpeed) {
  World w;
  ASSERT_TRUE(w.load(R"(
objects:
  - name: Fade
    components:
      - {type: Animator, enabled: false, states: [FadeOutAnimation]}
      - {type: UI_Fader, fade: Out, fadeDelay: 1, m_animator: "Fade:Animator"}
)"));
  auto* anim = w.get<engine::Animator>("Fade");
  w.seconds(0.95);
  EXPECT_FALSE(anim->enabled());
  EXPECT_FLOAT_EQ(anim->speed, 1);
  w.seconds(0.1);
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->currentStateName(), "FadeOutAnimation");
  EXPECT_FLOAT_EQ(anim->speed, 3);
}

namespace {

// Switched off at load, so that each test decides when the first activation happens; later ones
// behave differently.
const char* kFadeScene = R"(
objects:
  - name: Fade
    active: false
    components: [{type: fadeOUT, fadeOutTexture: Black}]
)";

// Gives -1 when the texture is not drawn at all, which no real opacity equals; a clear draw gives
// 0.
float drawnOpacity(World& w) {
  for (auto& d : w.eng.gui().draws())
    if (d.texture == "Black") return d.color.a;
  return -1;
}

}  // namespace

TEST(fadeOUT, FirstDarkensFromClearAndOnEveryLaterActivationClearsFromDark) {
  World w;
  ASSERT_TRUE(w.load(kFadeScene));
  engine::SceneObject* fade = w.eng.objects()[0].get();
  fade->setActive(true);
  w.frames(1);
  EXPECT_LT(drawnOpacity(w), 0.02f) << "no darkening at first";
  EXPECT_EQ(w.eng.gui().draws()[0].depth, -1);
  EXPECT_FLOAT_EQ(w.eng.gui().draws()[0].rect.width, 1920);
  // 0.3 per second in every pass: 1 / 0.3 s of passes, 200 of them at one per frame.
  const int passesBefore = w.eng.gui().passCount();
  while (w.eng.gui().passCount() - passesBefore < 198) w.frames(1);
  // One pass before the count and 198 in it make 199 x 0.3 / 60 = 0.995, just short of dark. Two
  // more reach 1, where the opacity is held.
  EXPECT_LT(drawnOpacity(w), 1);
  w.frames(2);
  EXPECT_FLOAT_EQ(drawnOpacity(w), 1);
  w.frames(10);
  EXPECT_FLOAT_EQ(drawnOpacity(w), 1) << "holds once dark";

  fade->setActive(false);
  fade->setActive(true);
  w.frames(1);
  EXPECT_GT(drawnOpacity(w), 0.98f) << "starts dark";
  // Clearing is quicker than darkening: 120 frames at 0.005 each would take off only 0.6.
  w.frames(120);
  EXPECT_FLOAT_EQ(drawnOpacity(w), 0);
}

TEST(fadeOUT, FadeInHalfWayClearsAgainFromThere) {
  World w;
  ASSERT_TRUE(w.load(kFadeScene));
  engine::SceneObject* fade = w.eng.objects()[0].get();
  fade->setActive(true);
  auto* f = fade->getComponent<game::fadeOUT>();
  w.frames(1);
  while (f->opacity() < 0.5f) w.frames(1);
  const float from = f->opacity();
  // The fade has to turn round at its present opacity. A jump to full dark, where a later
  // activation starts, would fail both checks below.
  fade->sendMessage("fadeIn");
  w.frames(1);
  EXPECT_LT(f->opacity(), from);
  EXPECT_GT(f->opacity(), from - 0.02f);
}

TEST(ShowPrefs, ShowsTheRewardedVideoStatusForTheWholeRun) {
  World w;
  w.prefs().setInt("RewardedVideoStatus", 3);
  ASSERT_TRUE(w.add("objects:\n  - {name: Next}\n", "Next"));
  ASSERT_TRUE(w.load("objects:\n  - {name: Overlay, components: [{type: ShowPrefs}]}\n"));
  w.frames(1);
  ASSERT_EQ(w.eng.gui().draws().size(), 1u);
  const auto& d = w.eng.gui().draws()[0];
  EXPECT_EQ(d.text, "Rewarded Video Status : 3");
  EXPECT_FLOAT_EQ(d.rect.x, 192);
  EXPECT_FLOAT_EQ(d.rect.y, 432);
  EXPECT_FLOAT_EQ(d.rect.width, 648);
  EXPECT_FLOAT_EQ(d.rect.height, 432);
  w.eng.scenes().loadScene("Next");
  // Next has no overlay of its own, so finding one shows that it outlived the scene change. The
  // new number shows that the setting is read again, not kept from the start.
  w.prefs().setInt("RewardedVideoStatus", 1);
  w.frames(2);
  ASSERT_NE(w.find("Overlay"), nullptr);
  EXPECT_EQ(w.eng.gui().draws()[0].text, "Rewarded Video Status : 1");
}

// Mission selection: one load per visit, the back key, progress bars and percentages, the two
// lock styles, one dialog open at a time.
#include "support/World.h"

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/menu/ButtonLockManager_2.h"
#include "game/menu/CloseDialogs.h"

using testing_support::World;

namespace {

// Three padlock-style missions and one picture-swapping one.
const char* kSelection = R"(
objects:
  - name: Main Camera
    tag: MainCamera
    position: [1, 2, 3]
    components: [{type: Camera}]
  - name: Manager
    components:
      - type: MissionSelectionManager
        fadeOutImage: Canvas/Fade
        clickDisableImage: Canvas/Blocker
        buttonClickAudio: start
        loadingImage: [Canvas/Bar1, Canvas/Bar2]
        loadingText: [Canvas/Text1, Canvas/Text2]
      - type: CloseDialogs
        Missions_Btn: [Canvas/M1, Canvas/M2, Canvas/M3]
        glowImages: [Canvas/M1/Glow, Canvas/M2/Glow, Canvas/M3/Glow]
  - name: Canvas
    children:
      - {name: Fade, active: false}
      - {name: Blocker, active: false}
      - {name: Bar1, components: [{type: Image, fillAmount: 0}]}
      - {name: Bar2, components: [{type: Image, fillAmount: 0}]}
      - {name: Text1, components: [{type: Text}]}
      - {name: Text2, components: [{type: Text}]}
      - name: M1
        components:
          - {type: ButtonLockManager_3, lockPrefrence: Is_Level1_Locked, lockImage: Canvas/M1/Lock,
             mStartButton: Canvas/M1/Start, mDialogAnimationPlayer: Canvas/M1/Dialog,
             unlockedMissionAudio: open, lockedMissionAudio: locked}
        children:
          - {name: Lock}
          - {name: Glow, active: false}
          - name: Start
            components:
              - type: Button
                onClick: [{target: "Manager:MissionSelectionManager", method: loadScene, arg: "4_Mission1"}]
          - name: Dialog
            components:
              - {type: Animator, parameters: [CurrentState]}
              - {type: ImageAnimation_3, mAnimator: Canvas/M1/Dialog}
      - name: M2
        components:
          - {type: ButtonLockManager_3, lockPrefrence: Is_Level2_Locked, lockImage: Canvas/M2/Lock,
             mStartButton: Canvas/M2/Start, mDialogAnimationPlayer: Canvas/M2/Dialog,
             unlockedMissionAudio: open, lockedMissionAudio: locked}
        children:
          - {name: Lock}
          - {name: Glow, active: false}
          - name: Start
            components:
              - type: Button
                onClick: [{target: "Manager:MissionSelectionManager", method: loadScene, arg: "5_Mission2"}]
          - name: Dialog
            components:
              - {type: Animator, parameters: [CurrentState]}
              - {type: ImageAnimation_3, mAnimator: Canvas/M2/Dialog}
      - name: M3
        components:
          - {type: ButtonLockManager_3, lockPrefrence: Is_Level3_Locked, lockImage: Canvas/M3/Lock,
             mStartButton: Canvas/M3/Start, mDialogAnimationPlayer: Canvas/M3/Dialog}
        children:
          - {name: Lock}
          - {name: Glow, active: false}
          - {name: Start, components: [{type: Button}]}
          - name: Dialog
            components:
              - {type: Animator, parameters: [CurrentState]}
              - {type: ImageAnimation_3, mAnimator: Canvas/M3/Dialog}
      - name: M4
        components:
          - {type: ButtonLockManager_2, lockPrefrence: Is_Level4_Locked, m_Image: Canvas/M4,
             normalSprite: m4, lockSprite: m4Locked, m_FocusImage: Canvas/M4/Focus,
             focusImageNormalSprite: focus, focusImageLockSprite: focusLocked, mPlayButton: Canvas/M4/Start,
             mFocusAnimationPlayer: Canvas/M4/Focus, mDialogAnimationPlayer: Canvas/M4/Dialog}
          - {type: Image}
        children:
          - name: Focus
            components:
              - {type: Image}
              - {type: Animator, parameters: [CurrentState]}
              - {type: ImageAnimation, mAnimator: Canvas/M4/Focus}
          - {name: Start, components: [{type: Button}]}
          - name: Dialog
            components:
              - {type: Animator, parameters: [CurrentState]}
              - {type: ImageAnimation, mAnimator: Canvas/M4/Dialog}
)";

// The unnamed namespace keeps this counter apart from one of the same name in another test file.
int g_arrivals = 0;
// One such object sits in each scene that can be reached from mission selection. A load of any of
// them therefore adds one, and a total of 1 also rules out a detour through a second scene.
class SelectionTestArrival : public engine::Component {
 public:
  void awake() override { ++g_arrivals; }
};
OUTPOST_COMPONENT(SelectionTestArrival)
const char* kArrival = "objects: [{name: Arrival, components: [{type: SelectionTestArrival}]}]";

// A loaded mission selection screen with short ways to press Escape and to read locks, dialogs and
// glows. Keys and destination scenes are put in place before the load, because the locks are set
// from the stored keys as the scene starts. The one frame after the load lets the components apply
// them.
struct Selection {
  World w;
  // With no prefs the store is empty, so every mission but the first is locked.
  explicit Selection(std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    g_arrivals = 0;
    for (auto& [k, v] : prefs) w.prefs().setInt(k, v);
    for (const char* s : {"2_Menu", "4_Mission1", "5_Mission2"}) w.add(kArrival, s);
    EXPECT_TRUE(w.load(kSelection, "3_MissionSelection"));
    w.frames(1);
  }
  // Press and release each get a frame, so calling this twice gives two separate presses.
  void escape() {
    w.eng.input().setKey("Escape", true);
    w.frames(1);
    w.eng.input().setKey("Escape", false);
    w.frames(1);
  }
  engine::Button* start(const char* mission) { return w.get<engine::Button>(std::string("Canvas/") + mission + "/Start"); }
  // Works for M1 to M3 only. M4 shows its lock by swapping pictures and has no Lock child, so this
  // would give false for it even when it is locked.
  bool locked(const char* mission) { return w.find(std::string("Canvas/") + mission + "/Lock") != nullptr; }
  // The animator's CurrentState is 1 for an open dialog and 2 for a closed one.
  int dialogState(const char* mission) {
    return w.get<engine::Animator>(std::string("Canvas/") + mission + "/Dialog")->getInteger("CurrentState");
  }
  bool glow(const char* mission) { return w.find(std::string("Canvas/") + mission + "/Glow") != nullptr; }
};

}  // namespace

TEST(MissionSelection, StartsAtNormalSpeed) {
  World w;
  // Set before the load, so the 1 checked below must come from the scene's own start.
  w.eng.time.timeScale = 0;  // a paused mission left time stopped
  ASSERT_TRUE(w.load(kSelection));
  w.frames(1);
  EXPECT_EQ(w.eng.time.timeScale, 1.0f);
}

TEST(MissionSelection, EscapeTwiceReturnsToTheMenuOnce) {
  Selection s;
  s.escape();
  s.escape();
  EXPECT_NE(s.w.find("Canvas/Fade"), nullptr);
  // The blocker belongs to starting a mission, so leaving with the back key must bring on the fade
  // alone.
  EXPECT_EQ(s.w.find("Canvas/Blocker"), nullptr);
  s.w.seconds(2);
  EXPECT_EQ(s.w.eng.scenes().currentName(), "2_Menu");
  EXPECT_EQ(g_arrivals, 1);
}

TEST(MissionSelection, OnlyTheFirstStartIsServed) {
  // Despite the name of the key, 1 means open. Mission 2 needs it to be startable, while mission 1
  // is open without a key.
  Selection s({{"Is_Level2_Locked", 1}, {"GameSound", 1}});
  EXPECT_TRUE(s.start("M2")->press());
  EXPECT_NE(s.w.find("Canvas/Blocker"), nullptr);
  EXPECT_EQ(s.w.eng.audio().playCount("start"), 1);
  EXPECT_TRUE(s.start("M1")->press());  // usable, but the screen is already leaving
  // The back key comes as a third request while mission 2 is already on its way. If it were
  // served, the menu would be loaded and counted too.
  s.escape();
  s.w.seconds(2);
  EXPECT_EQ(s.w.eng.scenes().currentName(), "5_Mission2");
  EXPECT_EQ(g_arrivals, 1);
}

TEST(MissionSelection, ProgressFillsBarsAndPercentages) {
  Selection s({{"GameSound", 0}});
  // Progress climbs to 0.9 in 18 steps, and the bars show it times 1.08: 0.5 becomes 0.54, and 0.9
  // becomes 0.972.
  s.w.eng.scenes().backgroundFrames = 18;  // progress steps of 0.05
  s.start("M1")->press();
  EXPECT_EQ(s.w.eng.audio().playCount("start"), 0);  // sound off
  auto* bar1 = s.w.get<engine::Image>("Canvas/Bar1");
  bool sawHalf = false;
  // Steps frame by frame until the bar stands at 0.54, so the test does not depend on the exact
  // frame on which loading begins. If it never gets there, the loop ends after 20 frames and the
  // ASSERT fails.
  for (int i = 0; i < 20 && !sawHalf; ++i) {
    s.w.frames(1);
    sawHalf = std::abs(bar1->fillAmount - 0.54f) < 1e-5f;
  }
  ASSERT_TRUE(sawHalf);
  // Read in the same frame in which the bar was found at 0.54, before the next step changes the
  // texts.
  for (const char* text : {"Canvas/Text1", "Canvas/Text2"}) EXPECT_EQ(s.w.get<engine::Text>(text)->text, "54%");
  EXPECT_NEAR(s.w.get<engine::Image>("Canvas/Bar2")->fillAmount, 0.54f, 1e-5f);
  // Eight steps of 0.05 lead from 0.5 to 0.9, where the bars still belong to the current scene and
  // can be read.
  for (int i = 0; i < 8; ++i) s.w.frames(1);  // progress rests at 0.9 before the switch
  EXPECT_NEAR(bar1->fillAmount, 0.972f, 1e-5f);
  // The text drops the fraction: 97.2 reads "97%".
  EXPECT_EQ(s.w.get<engine::Text>("Canvas/Text1")->text, "97%");
}

TEST(MissionSelection, LocksFollowTheStoredKeysAndTheFirstMissionIsAlwaysOpen) {
  // Only 1 opens a mission. The first ignores its 0, the second is open, and the 2 of the third
  // and fourth keeps them locked, so not just any value other than zero will do.
  Selection s({{"Is_Level1_Locked", 0}, {"Is_Level2_Locked", 1}, {"Is_Level3_Locked", 2}, {"Is_Level4_Locked", 2}});
  EXPECT_FALSE(s.locked("M1"));
  EXPECT_TRUE(s.start("M1")->interactable);
  EXPECT_FALSE(s.locked("M2"));
  EXPECT_TRUE(s.start("M2")->interactable);
  EXPECT_TRUE(s.locked("M3"));
  EXPECT_FALSE(s.start("M3")->interactable);
  EXPECT_EQ(s.w.get<engine::Image>("Canvas/M4")->sprite, "m4Locked");
  EXPECT_EQ(s.w.get<engine::Image>("Canvas/M4/Focus")->sprite, "focusLocked");
  EXPECT_FALSE(s.start("M4")->interactable);
  // A button that is not interactable refuses the press and returns false.
  EXPECT_FALSE(s.start("M3")->press());
}

TEST(MissionSelection, PictureStyleButtonShowsNormalPicturesWhenOpen) {
  Selection s({{"Is_Level4_Locked", 1}});
  EXPECT_EQ(s.w.get<engine::Image>("Canvas/M4")->sprite, "m4");
  EXPECT_EQ(s.w.get<engine::Image>("Canvas/M4/Focus")->sprite, "focus");
  EXPECT_TRUE(s.start("M4")->interactable);
  auto* button = s.w.get<game::ButtonLockManager_2>("Canvas/M4");
  // One call moves two animators, the focus picture and the dialog, and both must go to 1 here and
  // to 2 on closing.
  button->openDialogAndFocus();
  EXPECT_EQ(s.w.get<engine::Animator>("Canvas/M4/Focus")->getInteger("CurrentState"), 1);
  EXPECT_EQ(s.dialogState("M4"), 1);
  button->closeDialogAndFocus();
  EXPECT_EQ(s.w.get<engine::Animator>("Canvas/M4/Focus")->getInteger("CurrentState"), 2);
  EXPECT_EQ(s.dialogState("M4"), 2);
}

TEST(MissionSelection, OneDialogOpenAtATime) {
  Selection s;
  auto* dialogs = s.w.get<game::CloseDialogs>("Manager");
  struct Case { int number; int m1, m2, m3; };
  // Numbers count from 1, so 2 opens M2 and closes the others. The 4 and 0 match none of the three
  // missions and leave every dialog closed; the 4 follows an open M1, so it also has to close that
  // one.
  for (const Case& c : {Case{2, 2, 1, 2}, Case{1, 1, 2, 2}, Case{4, 2, 2, 2}, Case{0, 2, 2, 2}}) {
    SCOPED_TRACE(c.number);
    dialogs->openDialog(c.number);
    EXPECT_EQ(s.dialogState("M1"), c.m1);
    EXPECT_EQ(s.dialogState("M2"), c.m2);
    EXPECT_EQ(s.dialogState("M3"), c.m3);
    // The glow must agree with the dialog: on for the open mission and off for the rest.
    EXPECT_EQ(s.glow("M1"), c.m1 == 1);
    EXPECT_EQ(s.glow("M2"), c.m2 == 1);
    EXPECT_EQ(s.glow("M3"), c.m3 == 1);
  }
  // Opens one first, so that closing has a dialog and a glow to turn off.
  dialogs->openDialog(3);
  dialogs->closeAllDialogs();
  EXPECT_EQ(s.dialogState("M3"), 2);
  EXPECT_FALSE(s.glow("M3"));
}

TEST(MissionSelection, MissionButtonSoundsAtTheCameraWhileSoundIsOn) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    // Only the first mission gets a key, so M2 is locked and the two calls below cover both clips,
    // "open" and "locked".
    Selection s({{"GameSound", sound}, {"Is_Level1_Locked", 1}});
    s.w.get<game::ButtonLockManager_3>("Canvas/M1")->playButtonClickAudio();
    s.w.get<game::ButtonLockManager_3>("Canvas/M2")->playButtonClickAudio();
    const auto& events = s.w.eng.audio().events();
    if (sound == 0) {
      EXPECT_TRUE(events.empty());
      continue;
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].clip, "open");
    EXPECT_EQ(events[1].clip, "locked");
    EXPECT_EQ(events[0].kind, engine::AudioEvent::Kind::AtPoint);
    // The sound is placed at the main camera, which the scene puts at 1, 2, 3, and not at the
    // button.
    EXPECT_EQ(events[0].position, glm::vec3(1, 2, 3));
  }
}

// The player's key bindings: defaults until chosen, stored under keys of their own, one code
// per action and device, caught from the next press of the right device, all put back at once.
#include "support/World.h"

#include "engine/input/Bindings.h"

using engine::BindDevice;
using engine::Bindings;
using testing_support::World;

namespace {

struct BindingsWorld {
  World w;
  Bindings& b = Bindings::of(w.eng);
  BindingsWorld() {
    b.define({{"jump", "Jump", {44, -1, 0}}, {"crouch", "Crouch", {6, -1, 1}}, {"fire", "Fire", {40, 1, -1}}},
             [](BindDevice d, int c) { return (d == BindDevice::Mouse ? "M" : "K") + std::to_string(c); });
  }
};

}  // namespace

TEST(Bindings, DefaultsUntilChosenThenStoredUnderKeysOfTheirOwn) {
  BindingsWorld t;
  EXPECT_EQ(t.b.code("jump", BindDevice::Key), 44);
  EXPECT_EQ(t.b.code("jump", BindDevice::Mouse), engine::kNoBinding);
  EXPECT_EQ(t.b.actionFor(BindDevice::Mouse, 1), "fire");
  t.b.bind("jump", BindDevice::Key, 7);
  EXPECT_EQ(t.b.code("jump", BindDevice::Key), 7);
  EXPECT_EQ(t.w.prefs().getInt("Bind_jump_Key", 0), 8) << "the code + 1";
  EXPECT_EQ(Bindings::storedKey("fire", BindDevice::Pad), "Bind_fire_Pad");
  // Back to the default: stored as never chosen.
  t.b.bind("jump", BindDevice::Key, 44);
  EXPECT_EQ(t.w.prefs().getInt("Bind_jump_Key", 0), 0);
  EXPECT_EQ(t.b.codeName(BindDevice::Mouse, 1), "M1");
  EXPECT_EQ(t.b.codeName(BindDevice::Key, engine::kNoBinding), "-");
  // Unknown actions change nothing.
  t.b.bind("fly", BindDevice::Key, 3);
  EXPECT_EQ(t.b.actionFor(BindDevice::Key, 3), "");
}

TEST(Bindings, ACodeTakenByAnotherActionLeavesItUnbound) {
  BindingsWorld t;
  t.b.bind("crouch", BindDevice::Key, 44);  // jump's key
  EXPECT_EQ(t.b.code("crouch", BindDevice::Key), 44);
  EXPECT_EQ(t.b.code("jump", BindDevice::Key), engine::kNoBinding);
  EXPECT_EQ(t.b.actionFor(BindDevice::Key, 44), "crouch");
  EXPECT_EQ(t.b.code("jump", BindDevice::Pad), 0) << "other devices keep theirs";
  t.b.resetAll();
  EXPECT_EQ(t.b.code("jump", BindDevice::Key), 44);
  EXPECT_EQ(t.b.code("crouch", BindDevice::Key), 6);
}

TEST(Bindings, TheNextPressOfTheWaitedDeviceIsTaken) {
  BindingsWorld t;
  t.b.capture("fire", BindDevice::Mouse);
  EXPECT_TRUE(t.b.capturing());
  EXPECT_FALSE(t.b.offer(BindDevice::Key, 9)) << "a key while a mouse button is awaited";
  EXPECT_TRUE(t.b.capturing());
  EXPECT_TRUE(t.b.offer(BindDevice::Mouse, 3));
  EXPECT_FALSE(t.b.capturing());
  EXPECT_EQ(t.b.code("fire", BindDevice::Mouse), 3);
  EXPECT_FALSE(t.b.offer(BindDevice::Mouse, 2)) << "nothing is awaited any more";
  t.b.capture("nothing", BindDevice::Key);
  EXPECT_FALSE(t.b.capturing());
}

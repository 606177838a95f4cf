// The input settings: named axes follow their device values with sensitivity, gravity, dead
// value and snap, as the assets' config/input.yaml sets them.
#include "support/World.h"

#include "engine/core/ConfigFile.h"
#include "engine/input/Input.h"

using testing_support::World;

TEST(AxisSettings, TheGameAxesAreConfiguredFromTheAssets) {
  engine::EngineConfig cfg;
  cfg.assetsDir = OUTPOST_ASSETS_DIR;
  World w(cfg);
  EXPECT_EQ(w.log.errors(), 0);
  // The four stick axes must stay well below 1000 units per second, or getAxis would jump with the
  // device. At 60 frames per second, 1000 is about 16.7 per frame, more than the whole way from -1
  // to 1, which is why the Dpad pair below counts as immediate.
  for (const char* name : {"Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y"}) {
    const engine::AxisSettings s = w.eng.input().axisSettings(name);
    EXPECT_LT(s.sensitivity, 1000) << name << " is smoothed";
    EXPECT_LT(s.gravity, 1000) << name;
  }
  for (const char* name : {"Xbox Dpad X", "Xbox Dpad Y"})
    EXPECT_GE(w.eng.input().axisSettings(name).sensitivity, 1000) << name << " follows at once";
}

TEST(AxisSettings, AnAxisRisesFallsAndSnapsAsConfigured) {
  World w;  // 60 frames per second
  auto& in = w.eng.input();
  const auto cfg = engine::ConfigFile::parse("Stick: {sensitivity: 6, gravity: 3, dead: 0.2, snap: true}\n", "t.yaml");
  ASSERT_TRUE(in.applyAxisSettings(cfg).empty());
  in.setAxis("Stick", 1);
  w.frames(5);
  EXPECT_NEAR(in.getAxis("Stick"), 0.5f, 1e-4);  // 6 per second for 5 frames
  EXPECT_FLOAT_EQ(in.getAxisRaw("Stick"), 1);
  // Ten more frames at 6 per second would add 1 to the 0.5 already reached, so this shows the
  // clamp at the target.
  w.frames(10);
  EXPECT_FLOAT_EQ(in.getAxis("Stick"), 1) << "never past the device value";
  // 0.1 is under the dead value 0.2, so the raw value reads 0 and the axis falls at gravity: 1 - 3
  // * 10 / 60 = 0.5.
  in.setAxis("Stick", 0.1f);  // inside the dead value: counts as released, gravity pulls back
  w.frames(10);
  EXPECT_NEAR(in.getAxis("Stick"), 0.5f, 1e-4);
  EXPECT_EQ(in.getAxisRaw("Stick"), 0);
  // Without the snap, one frame would only bring 0.5 down to 0.4; starting again from 0 gives -6 /
  // 60 = -0.1.
  in.setAxis("Stick", -1);  // the other side: snaps through 0 first
  w.frames(1);
  EXPECT_NEAR(in.getAxis("Stick"), -0.1f, 1e-4);
}

TEST(AxisSettings, BadSettingsAreOneLineEachAndKeepTheOldValue) {
  World w;
  auto& in = w.eng.input();
  const auto cfg = engine::ConfigFile::parse(
      "Stick:\n  sensitivity: fast\n  gravity: -1\n  dead: 0.3\n  snap: maybe\n  speed: 2\n", "config/input.yaml");
  // The four faults are sensitivity, gravity, snap and speed; the valid dead value among them is
  // still applied.
  const auto faults = in.applyAxisSettings(cfg);
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_TRUE(w.log.has("config/input.yaml:2: Stick.sensitivity: expected a number of 0 or more"));
  EXPECT_TRUE(w.log.has("config/input.yaml:6: Stick.speed: unknown setting (sensitivity, gravity, dead, snap)"));
  const engine::AxisSettings s = in.axisSettings("Stick");
  EXPECT_EQ(s.sensitivity, engine::AxisSettings{}.sensitivity);
  EXPECT_EQ(s.gravity, engine::AxisSettings{}.gravity);
  EXPECT_FLOAT_EQ(s.dead, 0.3f);
  EXPECT_TRUE(s.snap);
}

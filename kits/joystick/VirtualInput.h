// The touch joystick kit's virtual input: axes ("Horizontal", "Vertical", ...) and buttons by
// name that on-screen controls (and the input script) set. One per world:
// `VirtualInput::of(engine)`.
//
// Writes land in the next commit, which runs once per frame right after the input step (after
// the on-screen controls have read that frame's touches) and before any per-frame step. So every
// reader sees the same values for a whole frame whatever the order of components, and a
// button's went-down / went-up lasts exactly one frame.
//
// Input script verbs (headless runs): "FRAME joyaxis NAME VALUE", "FRAME joybutton NAME down|up";
// like the engine's own verbs they take effect in that frame, and an axis keeps its value.
#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Name.h"

#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace kits::joystick {

class TouchControl;

class VirtualInput {
 public:
  explicit VirtualInput(engine::Engine& engine);
  static VirtualInput& of(engine::Engine& engine);

  // ---- what readers see this frame (unknown names read 0 / false)
  [[nodiscard]] float getAxis(std::string_view name) const;
  [[nodiscard]] bool getButton(std::string_view name) const;
  [[nodiscard]] bool getButtonDown(std::string_view name) const;
  [[nodiscard]] bool getButtonUp(std::string_view name) const;
  // The same by interned name, for per-frame readers that resolve names once.
  [[nodiscard]] float getAxis(engine::NameId id) const;
  [[nodiscard]] bool getButton(engine::NameId id) const;
  [[nodiscard]] bool getButtonDown(engine::NameId id) const;
  [[nodiscard]] bool getButtonUp(engine::NameId id) const;

  // ---- what on-screen controls and scripts set (seen from the next commit)
  void setAxis(std::string_view name, float value);
  void setButton(std::string_view name, bool held);
  void pressButton(std::string_view name) { setButton(name, true); }
  void releaseButton(std::string_view name) { setButton(name, false); }

  // Makes the pending writes current; the engine runs it each frame (public for tests).
  void commit();

  // Live on-screen controls; each reads the frame's touches just before the commit.
  void addControl(TouchControl* c);
  void removeControl(TouchControl* c);

 private:
  struct Axis {
    engine::NameId id;
    float value = 0, next = 0;
  };
  struct Button {
    engine::NameId id;
    bool held = false, down = false, up = false, next = false;
  };
  [[nodiscard]] const Axis* findAxis(engine::NameId id) const;
  [[nodiscard]] const Button* findButton(engine::NameId id) const;
  std::vector<Axis> axes_;
  std::vector<Button> buttons_;
  std::vector<engine::Ref<TouchControl>> controls_;
  engine::Engine& engine_;
};

}  // namespace kits::joystick

// The options screen, drawn in the GUI pass over the main menu or the pause screen: three pages
// (controls, sound and picture, keys) of the player's options, each changed with its arrows and
// applied at once, and the key bindings of every action for keyboard, mouse and controller,
// each changed by pressing the new key or button. Everything is stored under keys of its own.
#pragma once

#include "engine/render/Gui.h"
#include "engine/scene/BoundCall.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>
#include <vector>

namespace game {

struct PlayerOption;

class OptionsScreen : public engine::Component {
 public:
  // Switched off while the screen is open (the controls it covers), back on when it closes.
  std::vector<engine::Ref<engine::SceneObject>> hideWhileOpen;
  std::string buttonClickAudio;  // played on the main camera for each press, when sound is on
  // Run when Back closes a screen opened on its own (the main menu's Options): back where the
  // player came from, not on the panel the screen lies over.
  std::vector<engine::BoundCall> onBackOnItsOwn;

  static void describe(engine::ClassBuilder<OptionsScreen>& c);
  void onDisable() override;
  void onGUI() override;

  void open();          // bound to the options controls
  void openOnItsOwn();  // the same, for a control away from the panel the screen lies over
  void close();         // closed, what it hid shown again
  void back();          // the Back button: closed, and onBackOnItsOwn if it was opened on its own
  [[nodiscard]] bool isOpen() const { return open_; }
  [[nodiscard]] int page() const { return page_; }
  void showPage(int page);

  // One step of an option up (+1) or down (-1), stored and applied.
  void step(const PlayerOption& option, int direction);

  static constexpr int kPages = 3;

 private:
  void drawOption(const PlayerOption& o, float y);
  void drawBindings(float y);
  [[nodiscard]] engine::GuiRect rect(float x, float y, float w, float h) const;
  void click();

  bool open_ = false;
  bool onItsOwn_ = false;
  int page_ = 0;
  float unit_ = 1, left_ = 0, top_ = 0;  // layout of this pass: pixels per reference pixel, panel corner
  engine::GuiStyle label_, title_, button_;
};

}  // namespace game

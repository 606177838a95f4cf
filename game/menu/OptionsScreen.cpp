/*
 * Draws the options panel in immediate mode: onGUI() lays out and handles the whole panel on each
 * call while open_ is set, so a click changes state on the spot. Pages 0 and 1 list PlayerOption
 * rows that step() changes and applies at once, and page 2 edits key bindings. open() and close()
 * hide and restore the objects behind the panel. openOnItsOwn() also makes back() run the
 * onBackOnItsOwn calls, for a panel that wasn't reached from another screen.
 */
#include "game/menu/OptionsScreen.h"

#include "engine/input/Bindings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/PlayerOptions.h"
#include "game/menu/MenuSound.h"

#include <algorithm>

namespace game {
namespace {

constexpr float kWidth = 1500, kHeight = 900;  // the panel, reference pixels (1080 high)
// Indexed by page_: pages 0 and 1 take their rows from pageOptions(), page 2 is drawn by
// drawBindings().
constexpr const char* kPageNames[OptionsScreen::kPages] = {"Controls", "Sound and picture", "Keys"};
// Indexed by the same number that is cast to engine::BindDevice in drawBindings(), so the order
// must match that enum.
constexpr const char* kDeviceNames[] = {"Keyboard", "Mouse", "Controller"};

// The lists are static, so the returned reference stays valid; any page other than 0 and 1 gets
// the empty list.
const std::vector<const PlayerOption*>& pageOptions(int page) {
  static const std::vector<const PlayerOption*> controls = {&options::LookX,       &options::LookY,
                                                            &options::Invert,      &options::FieldOfView,
                                                            &options::PadLook,     &options::DeadZone};
  static const std::vector<const PlayerOption*> sound = {&options::MasterVolume, &options::EffectsVolume,
                                                         &options::MusicVolume,  &options::Quality,
                                                         &options::Fullscreen,   &options::FrameCap};
  static const std::vector<const PlayerOption*> none;
  return page == 0 ? controls : page == 1 ? sound : none;
}

}  // namespace

void OptionsScreen::describe(engine::ClassBuilder<OptionsScreen>& c) {
  c.field("hideWhileOpen", &OptionsScreen::hideWhileOpen)
      .field("buttonClickAudio", &OptionsScreen::buttonClickAudio)
      .field("onBackOnItsOwn", &OptionsScreen::onBackOnItsOwn);
  c.method("open", &OptionsScreen::open)
      .method("openOnItsOwn", &OptionsScreen::openOnItsOwn)
      .method("close", &OptionsScreen::close)
      .method("back", &OptionsScreen::back);
}

void OptionsScreen::openOnItsOwn() {
  if (open_) return;
  open();
  // Must follow open(), which clears the flag. If the panel was already open, the early return
  // keeps the way it was first opened.
  onItsOwn_ = true;
}

void OptionsScreen::back() {
  // Read before close(), which clears open_. The calls run afterwards, when the hidden objects are
  // active again.
  const bool onItsOwn = open_ && onItsOwn_;
  close();
  if (onItsOwn)
    for (const engine::BoundCall& call : onBackOnItsOwn) call();
}

void OptionsScreen::open() {
  if (open_) return;
  open_ = true;
  onItsOwn_ = false;
  page_ = 0;
  for (auto& o : hideWhileOpen)
    if (o) o->setActive(false);
}

// Runs no onBackOnItsOwn calls, so a panel that is merely disabled doesn't trigger them. The early
// return keeps a second close from showing the hidden objects again.
void OptionsScreen::close() {
  if (!open_) return;
  open_ = false;
  // Otherwise a cell still waiting for a key would go on capturing input with the panel gone.
  engine::Bindings::of(engine()).cancelCapture();
  for (auto& o : hideWhileOpen)
    if (o) o->setActive(true);
}

// Its screen went away (the pause screen closed, the back key left the settings): so does the
// options screen, and what it hid is there again when that screen comes back.
void OptionsScreen::onDisable() { close(); }

void OptionsScreen::showPage(int page) {
  page_ = std::clamp(page, 0, kPages - 1);
  // The waiting cell is on the page being left, so its capture ends with it.
  engine::Bindings::of(engine()).cancelCapture();
}

void OptionsScreen::step(const PlayerOption& option, int direction) {
  // With named choices from 0 to 2 and a step of 1, going up from 2 gives 3 and wraps to 0, and
  // going down from 0 gives -1 and wraps to 2.
  int v = option.value() + direction * option.step;
  // Choices by name go round; numbers stop at their ends.
  if (!option.names.empty()) v = v > option.max ? option.min : v < option.min ? option.max : v;
  option.set(v);
  applyPlayerOptions(engine());
}

void OptionsScreen::click() { playAtMainCamera(engine(), buttonClickAudio); }

// Converts panel coordinates, in reference pixels from the panel's top left corner, to screen
// pixels. It depends on unit_, left_ and top_, which onGUI() sets before drawing.
engine::GuiRect OptionsScreen::rect(float x, float y, float w, float h) const {
  return {left_ + x * unit_, top_ + y * unit_, w * unit_, h * unit_};
}

void OptionsScreen::drawOption(const PlayerOption& o, float y) {
  engine::Gui& gui = engine().gui();
  // A label is written from its rectangle's top: this one starts so low that its line sits level
  // with the middle of the row's buttons.
  gui.label(rect(80, y + 15, 620, 55), o.label, &label_);
  if (gui.button(rect(760, y, 90, 70), "<", &button_)) {
    click();
    step(o, -1);
  }
  gui.button(rect(870, y, 340, 70), o.text(), &title_);  // the value, centred on its plate
  if (gui.button(rect(1230, y, 90, 70), ">", &button_)) {
    click();
    step(o, +1);
  }
}

void OptionsScreen::drawBindings(float y) {
  engine::Gui& gui = engine().gui();
  engine::Bindings& b = engine::Bindings::of(engine());
  // No bindable actions means there is nothing to list, and the row height below divides by their
  // number.
  if (b.actions().empty()) {
    gui.label(rect(80, y, 1340, 70), "Keys and buttons are set in the desktop window.", &label_);
    return;
  }
  for (int d = 0; d < 3; ++d) gui.label(rect(560 + 300 * static_cast<float>(d), y - 20, 280, 50), kDeviceNames[d], &title_);
  // Called with y = 240, the rows start at 275 and share 900 - 130 - 275 = 495 units. Up to 7
  // actions get the full 62 each; 10 actions get 49.5 each.
  y += 35;
  // Every action on the page, between the headings and the bottom buttons.
  const float row = std::min(62.0f, (kHeight - 130 - y) / static_cast<float>(b.actions().size()));
  // Copies, so shrinking the text to fit the row leaves the styles of the other buttons alone.
  engine::GuiStyle small = label_, smallButton = button_;
  small.fontSize = smallButton.fontSize = static_cast<int>(row * 0.7f * unit_);
  for (const engine::BindableAction& a : b.actions()) {
    gui.label(rect(80, y, 460, row - 4), a.label, &small);
    for (int d = 0; d < 3; ++d) {
      const auto device = static_cast<engine::BindDevice>(d);
      // Action and device must both match, so only one cell in the grid shows the prompt.
      const bool waiting = b.capturing() && b.capturingAction() == a.id && b.capturingDevice() == device;
      const std::string text = waiting ? "press..." : b.codeName(device, b.code(a.id, device));
      if (gui.button(rect(560 + 300 * static_cast<float>(d), y, 280, row - 4), text, &smallButton)) {
        click();
        // Clicking the waiting cell again calls the capture off.
        waiting ? b.cancelCapture() : b.capture(a.id, device);
      }
    }
    y += row;
  }
}

void OptionsScreen::onGUI() {
  if (!open_) return;
  engine::Gui& gui = engine().gui();
  const auto w = static_cast<float>(engine().screenWidth), h = static_cast<float>(engine().screenHeight);
  // Height sets the scale unless the screen is narrow. At 1920x1080 it is 1, with the panel at
  // (210, 90); at 1440x1080 it is 0.75 * 1.1 = 0.825, which makes the panel 1237.5 pixels wide and
  // keeps it on screen.
  unit_ = std::min(h / 1080, w / 1920 * 1.1f);
  left_ = (w - kWidth * unit_) / 2;
  top_ = (h - kHeight * unit_) / 2;
  label_ = gui.skin.label;
  label_.fontSize = static_cast<int>(34 * unit_);
  title_ = label_;
  title_.setTextColor({1, 0.85f, 0.4f, 1});
  button_ = gui.skin.button;
  button_.fontSize = label_.fontSize;

  // Saved because the GUI object is shared; the last line puts it back, also after Back has closed
  // the panel.
  const int depth = gui.depth;
  gui.depth = -10;  // over every other GUI of the screen
  gui.box(rect(0, 0, kWidth, kHeight));
  gui.box(rect(0, 0, kWidth, kHeight));  // twice: dark enough to read over a bright mission
  engine::GuiStyle heading = title_;
  heading.fontSize = static_cast<int>(52 * unit_);
  gui.label(rect(80, 30, 600, 80), "OPTIONS", &heading);
  for (int p = 0; p < kPages; ++p) {
    const bool here = p == page_;
    engine::GuiStyle tab = button_;
    if (here) tab.setTextColor({1, 0.85f, 0.4f, 1});
    if (gui.button(rect(80 + 450 * static_cast<float>(p), 130, 430, 70), kPageNames[p], &tab)) {
      click();
      showPage(p);
    }
  }
  float y = 240;
  if (page_ == 2) {
    drawBindings(y);
  } else {
    for (const PlayerOption* o : pageOptions(page_)) {
      drawOption(*o, y);
      y += 90;
    }
  }
  if (gui.button(rect(80, kHeight - 110, 430, 80), "Defaults", &button_)) {
    click();
    // Resets only the page in view: all bindings on the keys page, otherwise just the listed
    // options, which are then applied together once.
    if (page_ == 2) {
      engine::Bindings::of(engine()).resetAll();
    } else {
      for (const PlayerOption* o : pageOptions(page_)) o->reset();
      applyPlayerOptions(engine());
    }
  }
  if (gui.button(rect(kWidth - 510, kHeight - 110, 430, 80), "Back", &button_)) {
    click();
    back();
  }
  gui.depth = depth;
}

}  // namespace game

OUTPOST_COMPONENT(game::OptionsScreen)

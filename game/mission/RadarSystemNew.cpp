/*
 * Places a square on the screen and draws in it the objects found by tag. start() turns screen
 * fractions into pixels once, update() works out the top-left corner each frame, and onGUI() with
 * its helpers reads that corner, Size and Scale. The corner is therefore only right once start()
 * and then update() have run. No object positions are kept between passes, as found_ is refilled
 * for each tag.
 */
#include "game/mission/RadarSystemNew.h"

#include "engine/core/Log.h"
#include "engine/render/Gui.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace game {

void RadarSystemNew::describe(engine::ClassBuilder<RadarSystemNew>& c) {
  // One table serves both enums, since each numbers width 0 and height 1.
  const engine::EnumTable by = {{"DeviceWidth", 0}, {"DeviceHeight", 1}};
  c.field("inposition", &RadarSystemNew::inposition)
      .field("Size", &RadarSystemNew::Size)
      .field("Distance", &RadarSystemNew::Distance)
      .field("Alpha", &RadarSystemNew::Alpha)
      .field("Navtexture", &RadarSystemNew::Navtexture)
      .field("EnemyTag", &RadarSystemNew::EnemyTag)
      .field("NavCompass", &RadarSystemNew::NavCompass)
      .field("NavBG", &RadarSystemNew::NavBG)
      .field("PositionOffset", &RadarSystemNew::PositionOffset)
      .field("PositionAlignment", &RadarSystemNew::PositionAlignment,
             {{"None", 0}, {"LeftTop", 1}, {"RightTop", 2}, {"LeftBot", 3}, {"RightBot", 4}, {"MiddleTop", 5}, {"MiddleBot", 6}})
      .field("MapRotation", &RadarSystemNew::MapRotation)
      .field("Player", &RadarSystemNew::Player)
      .field("Show", &RadarSystemNew::Show)
      .field("ColorMult", &RadarSystemNew::ColorMult)
      .field("setOffsetBy", &RadarSystemNew::setOffsetBy, by)
      .field("offsetX", &RadarSystemNew::offsetX)
      .field("offsetY", &RadarSystemNew::offsetY)
      .field("setSizeBy", &RadarSystemNew::setSizeBy, by)
      .field("radarSize", &RadarSystemNew::radarSize)
      .field("Scale", &RadarSystemNew::Scale)
      .field("AppearingValue", &RadarSystemNew::AppearingValue)
      .field("navTextureSize", &RadarSystemNew::navTextureSize)
      .field("radarOpacity", &RadarSystemNew::radarOpacity);
}

void RadarSystemNew::start() {
  found_.reserve(64);
  const auto w = static_cast<float>(engine().screenWidth);
  const auto h = static_cast<float>(engine().screenHeight);
  switch (setOffsetBy) {
    // Both axes use the same screen dimension: at 1920 wide, 0.01 and 0.18 give 19.2 and 345.6
    // pixels. This replaces the offset loaded from the scene and is not redone if the screen size
    // changes later.
    case OffsetBy::DeviceWidth: PositionOffset = {w * offsetX, w * offsetY}; break;
    case OffsetBy::DeviceHeight: PositionOffset = {h * offsetX, h * offsetY}; break;
  }
  switch (setSizeBy) {
    case SizeBy::DeviceWidth: Size = w * radarSize; break;
    case SizeBy::DeviceHeight: Size = h * radarSize; break;
  }
}

void RadarSystemNew::update() {
  if (!Player) Player = &object();
  // convertToNavPosition() divides by Scale, so it must be above zero before anything is drawn.
  if (Scale <= 0) Scale = 1;
  const int W = engine().screenWidth, H = engine().screenHeight;
  const auto w = static_cast<float>(W), h = static_cast<float>(H);
  const auto halfW = static_cast<float>(W / 2);  // whole pixels, as the anchor table has it
  glm::vec2 anchor;
  switch (PositionAlignment) {
    // Without an anchor the offset itself is the corner.
    case Alignment::None: inposition = PositionOffset; return;
    case Alignment::LeftTop: anchor = {0, 0}; break;
    case Alignment::RightTop: anchor = {w - Size - 75, 0}; break;  // clear of the right edge's buttons
    case Alignment::LeftBot: anchor = {0, h - Size}; break;
    case Alignment::RightBot: anchor = {w - Size, h - Size}; break;
    case Alignment::MiddleTop: anchor = {halfW - Size * 0.5f, Size}; break;
    case Alignment::MiddleBot: anchor = {halfW - Size * 0.5f, h - Size}; break;
    default: return;
  }
  inposition = anchor + PositionOffset;
}

glm::vec2 RadarSystemNew::convertToNavPosition(glm::vec3 p) const {
  if (!Player) return {0, 0};
  const glm::vec3 P = Player->transform.position();
  const float k = Scale, S = Size;
  // World z grows up the screen while GUI y grows down, hence the subtraction. With Size 400 and
  // Scale 2, an object 50 units along x and 100 along z from the player lands at (225, 150) inside
  // the square, 25 pixels right of and 50 above its middle.
  return {inposition.x + ((p.x - P.x) + S * k * 0.5f) / k, inposition.y + (S * k * 0.5f - (p.z - P.z)) / k};
}

void RadarSystemNew::drawNav(const std::string& tag, const engine::Texture& icon) {
  if (!Player) return;
  auto& gui = engine().gui();
  const glm::vec3 centreWorld = Player->transform.position();
  const glm::vec2 mid = centre();
  // The floor of 1 means icons shrink but never grow: Scale 3 with navTextureSize 1.5 halves them.
  const float f = std::max(1.0f, Scale / navTextureSize);
  const float iw = static_cast<float>(icon.width) / f, ih = static_cast<float>(icon.height) / f;
  found_.clear();
  engine().findObjectsWithTag(tag, found_);
  for (engine::SceneObject* o : found_) {
    const glm::vec3 p = o->transform.position();
    // Range is measured in three dimensions, so height counts, and it widens with the zoom: 100 at
    // Scale 2 reaches 200 units.
    if (glm::distance(p, centreWorld) > Distance * Scale) continue;
    const glm::vec2 q = convertToNavPosition(p);
    // Half the icon's full width is added to keep its edge inside the circle. Size 400 over 1.75
    // gives a radius of about 228.6, so a 32 pixel icon must lie within about 212.6 of the middle.
    // The negated test also skips a distance that is not a number.
    if (!(glm::distance(q, mid) + static_cast<float>(icon.width / 2) < Size / AppearingValue)) continue;
    gui.drawTexture({q.x - iw * 0.5f, q.y - ih * 0.5f, iw, ih}, icon);
  }
}

void RadarSystemNew::onGUI() {
  auto& gui = engine().gui();
  if (NavBG) {
    gui.color = {ColorMult.r, ColorMult.g, ColorMult.b, radarOpacity};
    gui.drawTexture({inposition.x, inposition.y, Size, Size}, NavBG);
  }
  // The background above is drawn even when Show is off.
  if (!Show) return;
  const float heading = transform().eulerAngles().y;
  const glm::vec2 mid = centre();
  if (MapRotation) gui.rotateAroundPivot(-heading, mid);
  for (size_t i = 0; i < EnemyTag.size(); ++i) {
    gui.color = {ColorMult.r, ColorMult.g, ColorMult.b, 1};
    // Tags and icons pair by index, so the first tag without an icon means the later ones have
    // none either. The flag keeps the warning from repeating in each GUI pass.
    if (i >= Navtexture.size()) {
      if (!warnedIcons_) engine::log::warning("RadarSystemNew: tag '" + EnemyTag[i] + "' has no icon in Navtexture");
      warnedIcons_ = true;
      break;
    }
    drawNav(EnemyTag[i], Navtexture[i]);
  }
  gui.color = {ColorMult.r, ColorMult.g, ColorMult.b, Alpha};
  // With MapRotation on, this undoes the earlier turn about the same point and the compass stays
  // upright; with it off, the compass itself turns by the heading.
  gui.rotateAroundPivot(heading, mid);
  if (NavCompass) {
    const auto cw = static_cast<float>(NavCompass.width), ch = static_cast<float>(NavCompass.height);
    gui.drawTexture({mid.x - cw * 0.5f, mid.y - ch * 0.5f, cw, ch}, NavCompass);
  }
}

}  // namespace game

OUTPOST_COMPONENT(game::RadarSystemNew)

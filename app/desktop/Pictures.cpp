#include "app/desktop/Pictures.h"

#include "app/desktop/Models.h"
#include "app/desktop/UiLayout.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace outpost::desktop {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A colour of its own for every name, bright enough to read on.
glm::vec3 nameHue(std::string_view name) {
  const float h = static_cast<float>(std::hash<std::string_view>{}(name) % 360) / 60.0f;
  const float x = 1 - std::abs(std::fmod(h, 2.0f) - 1);
  glm::vec3 c = h < 1 ? glm::vec3(1, x, 0) : h < 2 ? glm::vec3(x, 1, 0) : h < 3 ? glm::vec3(0, 1, x)
              : h < 4 ? glm::vec3(0, x, 1) : h < 5 ? glm::vec3(x, 0, 1) : glm::vec3(1, 0, x);
  return 0.25f + 0.55f * c;
}

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Signed distance to a rounded square of half size `half` and corner radius `r` (unit space).
float roundedBox(glm::vec2 p, float half, float r) {
  const glm::vec2 q = glm::abs(p) - glm::vec2(half - r);
  return glm::length(glm::max(q, glm::vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

enum class Look { Solid, Glow, Halo, Bar, BarFrame, Ring, Knob, Radar, Arrow, Blip, Crosshair, Background, Frame, Title, Button, Lock, Coin, CashPlate, Plate, Vignette, HitMark };

// Which way an arrow points, in quarter turns from up (counter-clockwise).
int arrowTurns(const std::string& n) {
  if (n.find("left") != std::string::npos || n.find("prev") != std::string::npos) return 1;
  if (n.find("down") != std::string::npos) return 2;
  if (n.find("right") != std::string::npos || n.find("next") != std::string::npos) return 3;
  return 0;
}

Look lookFor(const std::string& n, glm::vec3& tint) {
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("title") || has("logo")) return Look::Title;
  // Combat feedback: the hurt vignette and the hit markers (white hit, red kill, gold head shot).
  if (has("vignette")) {
    tint = glm::vec3(0.75f, 0.02f, 0.02f);
    return Look::Vignette;
  }
  if (has("hitmarker") || has("killmarker") || has("headshotmarker")) {
    tint = has("kill") ? glm::vec3(1, 0.2f, 0.15f) : has("headshot") ? glm::vec3(1, 0.8f, 0.15f) : glm::vec3(1);
    return Look::HitMark;
  }
  if (has("black") || has("fade") || has("dark") || has("blank") || has("shadow")) {
    tint = glm::vec3(0);
    return Look::Solid;
  }
  if (has("white") || has("pixel") || has("solid")) {
    tint = glm::vec3(1);
    return Look::Solid;
  }
  // A button is a button whatever it is for: "FlashlightButton" is no glow, "FreeCashVideoButton" no coin.
  // The five mission buttons ("Mission3Button") are one row of one kind, all of one colour (by
  // name, one of them would stand out as if it were chosen or open); the padlock tells which are locked.
  const size_t mission = n.find("mission");
  if (mission != std::string::npos && mission + 7 < n.size() && std::isdigit(static_cast<unsigned char>(n[mission + 7])))
    tint = glm::vec3(0.8f, 0.58f, 0.22f);
  // A sound or music switch shows its state by colour, the same for both: on green, off grey (by
  // name, each of the four was a colour of its own and off could look brighter than on).
  if (has("sound") || has("music")) {
    if (n.ends_with("on")) tint = glm::vec3(0.3f, 0.85f, 0.4f);
    else if (n.ends_with("off")) tint = glm::vec3(0.5f, 0.5f, 0.52f);
  }
  if (has("button") || has("btn")) return Look::Button;
  if (has("halo")) return Look::Halo;
  if (has("glow") || has("shine") || has("flare") || has("light")) return Look::Glow;
  if (has("lock")) return Look::Lock;
  if (has("knob") || has("thumb")) return Look::Knob;
  if (has("stick") || has("joystick")) return Look::Ring;
  if ((has("bar") || has("health")) && (has("frame") || has("border") || has("outline") || has("back")))
    return Look::BarFrame;
  if (has("enemy") || has("blip") || has("dot") || has("villain") || has("target")) {
    tint = has("villain") ? glm::vec3(0.8f, 0.2f, 0.9f) : glm::vec3(0.95f, 0.15f, 0.12f);
    return Look::Blip;
  }
  if (has("compass") || has("arrow") || has("heading") || has("north")) return Look::Arrow;
  if (has("radar") || has("nav") || has("map")) return Look::Radar;
  if (has("cross") || has("reticle") || has("aim")) return Look::Crosshair;
  if (has("bar") || has("fill") || has("health") || has("progress") || has("loading") || has("slider")) {
    tint = has("health") || has("life") ? glm::vec3(0.25f, 0.85f, 0.3f)
         : has("loading") || has("progress") ? glm::vec3(1.0f, 0.62f, 0.15f)
                                             : glm::vec3(0.3f, 0.8f, 0.95f);
    return Look::Bar;
  }
  const bool money = has("coin") || has("cash") || has("money") || has("gold");
  if (money && (has("frame") || has("plate") || has("panel"))) return Look::CashPlate;  // what the amount is written on
  if (money) return Look::Coin;
  if (has("frame") || has("dialog") || has("panel") || has("window") || has("description") || has("popup"))
    return Look::Frame;
  if (has("background") || has("bg") || has("splash") || has("screen") || has("menu")) return Look::Background;
  if (has("play") || has("start") || has("close") || has("back") || has("ok")) return Look::Button;
  return Look::Plate;
}

// The name's words: "WeaponStoreButton" -> Weapon, Store, Button; "Mission1Button" -> Mission, 1, Button.
std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (!cur.empty()) out.push_back(cur);
    cur.clear();
  };
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
    if (!cur.empty()) {
      const auto prev = static_cast<unsigned char>(cur.back());
      const bool next_lower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
      // A new word at a lower-to-upper step, before the last capital of a run ("HUDButton"), at a
      // digit after a small letter ("Mission1") and at a capital after a digit ("1Button"); weapon
      // names keep their digits ("M1911", "AK47").
      if ((std::isupper(c) && (std::islower(prev) || (std::isupper(prev) && next_lower) || std::isdigit(prev))) ||
          (std::isdigit(c) && std::islower(prev)))
        flush();
    }
    cur.push_back(static_cast<char>(c));
  }
  flush();
  return out;
}

// A weapon's picture ("WeaponM4", lower case here): the gun itself, drawn from the model the world shows.
bool isGunPicture(const std::string& n, std::vector<Part>* parts = nullptr) {
  std::vector<Part> own;
  return n.rfind("weapon", 0) == 0 && n.size() > 6 && gunParts(std::string_view(n).substr(6), parts ? *parts : own);
}

}  // namespace

Caption captionFor(std::string_view name) {
  const std::string n = lower(name);
  // A gun's picture shows the gun; wherever one is shown its name is written beside it.
  if (isGunPicture(n)) return {};
  glm::vec3 tint;
  const Look look = lookFor(n, tint);
  if (n.find("info") != std::string::npos && (look == Look::Frame || look == Look::Background || look == Look::Plate))
    return {Caption::Place::Page, ""};
  if (look == Look::Title) return {Caption::Place::Centre, "OUTPOST"};
  if (look != Look::Button && look != Look::Plate && look != Look::Frame) return {};
  // Words that only say what kind of picture it is.
  static const char* const kinds[] = {"button", "btn", "image", "img", "icon", "sprite", "picture", "pic",
                                      "frame", "panel", "dialog", "window", "popup", "bg", "background"};
  std::vector<std::string> kept;
  for (const std::string& w : words(name)) {
    const std::string lw = lower(w);
    if (std::none_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return lw == k; })) kept.push_back(w);
  }
  // "WeaponKnife" is the knife's picture; "WeaponStore" stays the weapon store.
  if (kept.size() == 2 && lower(kept[0]) == "weapon" && lower(kept[1]) != "store" && lower(kept[1]) != "shop")
    kept.erase(kept.begin());
  std::string text;
  for (const std::string& w : kept) text += (text.empty() ? "" : " ") + w;
  if (text.empty()) return {};
  return {look == Look::Frame ? Caption::Place::Top : Caption::Place::Centre, text};
}

glm::vec2 pictureContent(std::string_view name) {
  std::vector<Part> parts;
  if (!isGunPicture(lower(name), &parts)) return {1, 1};
  const glm::vec2 side = gunSideSize(parts);
  const float longer = std::max({side.x, side.y, 1e-6f});
  return kGunPictureSpan * side / longer;
}

PicturePlace placePicture(glm::vec2 content, glm::vec2 a, glm::vec2 b) {
  if (content.x >= 1 && content.y >= 1) return {a, b, {0, 0}, {1, 1}};
  const glm::vec2 size = glm::abs(b - a), mid = (a + b) * 0.5f;
  // The content's own width over height, on a square picture.
  const float aspect = content.x / std::max(content.y, 1e-6f);
  const glm::vec2 drawn = size.x > size.y * aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
  const glm::vec2 half = drawn * 0.5f * glm::sign(b - a + glm::vec2(1e-9f));
  return {mid - half, mid + half, glm::vec2(0.5f) - content * 0.5f, glm::vec2(0.5f) + content * 0.5f};
}

float pictureBorder(std::string_view name) {
  const std::string n = lower(name);
  if (isGunPicture(n)) return 0;
  glm::vec3 tint;
  switch (lookFor(n, tint)) {
    // Rounded boxes: their corners and rims lie within a quarter of the picture from each edge.
    case Look::Button:
    case Look::Frame:
    case Look::Title:
    case Look::CashPlate:
    case Look::Plate:
    case Look::Halo:
      return 0.25f;
    default:
      return 0;
  }
}

std::array<PicturePlace, 9> slicePicture(float border, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 size = b - a;
  const float edge = std::min(std::abs(size.x), std::abs(size.y)) * border;
  const glm::vec2 inset = edge * glm::sign(size);
  const float xs[4] = {a.x, a.x + inset.x, b.x - inset.x, b.x}, ys[4] = {a.y, a.y + inset.y, b.y - inset.y, b.y};
  const float uv[4] = {0, border, 1 - border, 1};
  std::array<PicturePlace, 9> out;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      out[static_cast<size_t>(row * 3 + col)] = {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {uv[col], uv[row]}, {uv[col + 1], uv[row + 1]}};
  return out;
}

std::vector<std::uint8_t> paintPicture(std::string_view name, int size) {
  const std::string n = lower(name);
  if (std::vector<Part> parts; isGunPicture(n, &parts)) return paintGunPicture(parts, size);
  std::vector<std::uint8_t> px(static_cast<size_t>(size * size * 4));
  glm::vec3 tint = nameHue(name);
  const Look look = lookFor(n, tint);
  const int turns = arrowTurns(n);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // p in -1..1, y up.
      const glm::vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1,
                        1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2};
      const float r = glm::length(p);
      const float aa = 2.0f / static_cast<float>(size);
      glm::vec3 c(1);
      float a = 1;
      switch (look) {
        case Look::Solid:
          c = tint;
          break;
        case Look::Glow:
          a = std::pow(std::max(0.0f, 1 - r), 2.0f);
          break;
        case Look::Halo: {  // light round the edge of what it frames, clear inside, so a caption stays readable
          const float d = roundedBox(p, 0.74f, 0.22f);
          a = d < 0 ? 1 - smooth(0.0f, 0.06f, -d) : std::pow(1 - smooth(0.0f, 0.25f, d), 1.5f);
          break;
        }
        case Look::Blip:
          c = tint * (1.1f - 0.4f * r);
          a = 1 - smooth(0.8f - aa, 0.8f + aa, r);
          break;
        case Look::Arrow: {  // a triangle pointing up, turned by quarters
          glm::vec2 q = p;
          for (int t = 0; t < turns; ++t) q = {q.y, -q.x};
          const float inside = std::max({-q.y - 0.6f, std::abs(q.x) * 1.6f + q.y * 0.8f - 0.7f});
          a = 1 - smooth(-aa, aa, inside);
          break;
        }
        case Look::Radar: {
          const float ring = std::abs(std::fmod(r * 3.0f, 1.0f) - 0.5f);
          const bool line = std::abs(p.x) < aa || std::abs(p.y) < aa || ring > 0.5f - aa * 1.5f;
          c = line ? glm::vec3(0.35f, 0.9f, 0.45f) : glm::vec3(0.04f, 0.22f, 0.1f) * (1.2f - 0.5f * r);
          a = 0.85f;
          break;
        }
        case Look::Crosshair: {  // light strokes in a dark rim: they read on a white wall and on a dark sky
          const float across = std::min(std::abs(p.x), std::abs(p.y));
          const float along = std::max(std::abs(p.x), std::abs(p.y));
          const float stroke = aa * 2.0f, rim = aa * 2.0f;
          const bool on = across < stroke && along > 0.25f && along < 0.9f;
          const bool edge = across < stroke + rim && along > 0.25f - rim && along < 0.9f + rim;
          c = on ? glm::vec3(1) : glm::vec3(0.05f);
          a = on ? 1.0f : edge ? 0.7f : 0.0f;
          break;
        }
        case Look::BarFrame: {  // a dark well with a light rim, for a bar to fill
          const float d = roundedBox(p, 0.99f, 0.3f);
          a = (1 - smooth(-aa, aa, d)) * 0.85f;
          c = d > -0.12f ? glm::vec3(0.85f) : glm::vec3(0.08f);
          break;
        }
        case Look::Ring: {  // an on-screen stick's base
          const float ring = std::abs(r - 0.85f);
          a = (1 - smooth(0.08f - aa, 0.08f + aa, ring)) * 0.8f + (r < 0.85f ? 0.18f : 0.0f);
          break;
        }
        case Look::Knob:
          a = (1 - smooth(0.9f - aa, 0.9f + aa, r)) * 0.7f;
          c = glm::vec3(0.9f) + 0.1f * p.y;
          break;
        case Look::Bar:  // glossy from top to bottom
          c = tint * (0.75f + 0.35f * std::max(0.0f, p.y));
          break;
        case Look::Frame: {  // a panel with a light border
          const float d = roundedBox(p, 0.99f, 0.08f);
          a = (1 - smooth(-aa, aa, d)) * 0.94f;
          // The rim: kFrameRim of the side from the edge (d counts from 0.01 inside it, in -1..1).
          c = d > 0.01f - 2 * kFrameRim ? glm::vec3(0.85f, 0.8f, 0.65f) : tint * 0.35f + glm::vec3(0.05f) * (p.y + 1);
          break;
        }
        case Look::Title: {  // a gold banner
          const float d = roundedBox(p, 0.98f, 0.35f);
          a = 1 - smooth(-aa, aa, d);
          c = d > -0.1f ? glm::vec3(0.95f, 0.75f, 0.25f) : glm::vec3(0.35f, 0.22f, 0.08f) * (1.2f + 0.4f * p.y);
          break;
        }
        case Look::Background:
          c = tint * (0.2f + 0.2f * (p.y + 1) / 2) * (1.1f - 0.3f * r * r);  // lighter at the top, a soft vignette
          break;
        case Look::Button: {
          const float d = roundedBox(p, 0.98f, 0.3f);
          a = 1 - smooth(-aa, aa, d);
          c = tint * (0.7f + 0.3f * p.y) + (d > -0.12f ? glm::vec3(0.2f) : glm::vec3(0));
          break;
        }
        case Look::Lock: {  // a padlock: a body and a shackle
          const float body = roundedBox(p - glm::vec2(0, -0.3f), 0.55f, 0.1f);
          const float shackle = std::abs(glm::length(p - glm::vec2(0, 0.25f)) - 0.35f) - 0.1f;
          const float d = std::min(body, p.y > 0.2f ? shackle : 1.0f);
          a = 1 - smooth(-aa, aa, d);
          c = glm::vec3(0.85f, 0.75f, 0.3f);
          break;
        }
        case Look::Coin:  // a gold coin, lit from the top left, with a raised rim
          a = 1 - smooth(0.9f - aa, 0.9f + aa, r);
          c = glm::vec3(1.0f, 0.8f, 0.2f) * (r > 0.72f ? 0.75f : 0.95f + 0.2f * (p.y - p.x) / 2);
          break;
        case Look::CashPlate: {  // a dark plate with a gold rim, so that a light amount reads on it
          const float d = roundedBox(p, 0.98f, 0.45f);
          a = (1 - smooth(-aa, aa, d)) * (d > -0.07f ? 1.0f : 0.82f);
          c = d > -0.07f ? glm::vec3(0.95f, 0.75f, 0.25f) : glm::vec3(0.1f, 0.07f, 0.04f);
          break;
        }
        case Look::Vignette:  // clear in the middle, red towards the edges and corners
          c = tint;
          a = smooth(0.55f, 1.35f, r);
          break;
        case Look::HitMark: {  // four short strokes on the diagonals, leaving the centre free
          const glm::vec2 q = glm::abs(p);
          const float along = (q.x + q.y) * 0.7071f, across = std::abs(q.x - q.y) * 0.7071f;
          const float d = std::max(across - 0.07f, std::max(0.35f - along, along - 0.95f));
          a = 1 - smooth(-aa, aa, d);
          c = tint;
          break;
        }
        case Look::Plate: {
          const float d = roundedBox(p, 0.98f, 0.2f);
          a = 1 - smooth(-aa, aa, d);
          c = d > -0.1f ? tint : tint * 0.45f;
          break;
        }
      }
      const size_t i = static_cast<size_t>((y * size + x) * 4);
      px[i] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
      px[i + 1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
      px[i + 2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
      px[i + 3] = static_cast<std::uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
    }
  return px;
}

Pictures::~Pictures() {
  for (auto& e : entries_)
    if (e.owned && e.picture.texture) glDeleteTextures(1, &e.picture.texture);
}

const Picture& Pictures::get(std::string_view name) {
  for (auto& e : entries_)
    if (e.name == name) return e.picture;
  Entry e{std::string(name), {}, true};
  if (!name.empty()) {
    // Guns are shown large in the store; everything else is smooth shapes that scale well.
    const int kSize = isGunPicture(lower(name)) ? 256 : 64;
    const std::vector<std::uint8_t> px = paintPicture(name, kSize);
    e.picture.caption = captionFor(name);
    e.picture.content = pictureContent(name);
    e.picture.border = pictureBorder(name);
    glGenTextures(1, &e.picture.texture);
    glBindTexture(GL_TEXTURE_2D, e.picture.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // A gun in the store's strip is drawn far smaller than its picture: mip-maps keep its thin
    // parts from breaking up.
    const bool gun = e.picture.content.x < 1;
    if (gun) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, gun ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  entries_.push_back(std::move(e));
  return entries_.back().picture;
}

void Pictures::setRenderTexture(const std::string& name, GLuint texture) {
  for (auto& e : entries_)
    if (e.name == name) {
      if (e.owned && e.picture.texture && e.picture.texture != texture) glDeleteTextures(1, &e.picture.texture);
      e.picture = {texture, true, {}};
      e.owned = false;
      return;
    }
  entries_.push_back({name, {texture, true, {}}, false});
}

}  // namespace outpost::desktop

/*
 * Turns parsed scene values into typed C++ values, reporting failure as a message instead of an
 * exception; an empty string means success. The compound readers build on the basic ones: colours
 * and rotations go through the float list reader, enumerators may fall back to integers, and
 * references read a path as a string before asking the LoadContext for the object. Callers should
 * use the output only after an empty result.
 */
#include "engine/scene/FieldCodec.h"

#include "engine/scene/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>

namespace engine {
namespace {
bool isScalar(const SceneValue& v) { return v.kind == SceneValue::Kind::Scalar; }
}  // namespace

std::string readBool(const SceneValue& v, bool& out) {
  if (!isScalar(v)) return "expected true or false";
  const std::string& s = v.scalar;
  if (s == "true" || s == "True" || s == "yes" || s == "1") { out = true; return ""; }
  if (s == "false" || s == "False" || s == "no" || s == "0") { out = false; return ""; }
  return "expected true or false, not '" + s + "'";
}

std::string readInt(const SceneValue& v, int& out) {
  if (!isScalar(v)) return "expected an integer";
  const std::string& s = v.scalar;
  int n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars stops at the first character it can't use, so "12.5" parses 12 and is refused
  // because p is short of the end. Overflow is caught through ec.
  if (ec != std::errc() || p != s.data() + s.size()) return "expected an integer, not '" + s + "'";
  out = n;
  return "";
}

std::string readFloat(const SceneValue& v, double& out) {
  if (!isScalar(v)) return "expected a number";
  const std::string& s = v.scalar;
  // strtod consumes nothing from an empty string, so the end check below would pass and yield 0.
  if (s.empty()) return "expected a number";
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return "expected a number, not '" + s + "'";
  // nan, inf and numbers past a float's range (1e999) would reach the game as nan or inf.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    return "expected a finite number, not '" + s + "'";
  out = d;
  return "";
}

std::string readString(const SceneValue& v, std::string& out) {
  // Null counts as an empty string, which the reference readers below then take as no reference.
  if (v.kind == SceneValue::Kind::Null) { out.clear(); return ""; }
  if (!isScalar(v)) return "expected a string";
  out = v.scalar;
  return "";
}

// `out` must have room for maxCount floats; the count is checked before anything is written. Items
// beyond a shorter list keep the caller's values, which readColor uses for its default alpha.
std::string readFloats(const SceneValue& v, float* out, int minCount, int maxCount) {
  if (v.kind != SceneValue::Kind::List || static_cast<int>(v.items.size()) < minCount ||
      static_cast<int>(v.items.size()) > maxCount)
    return "expected a list of " + std::to_string(minCount) +
           (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
  for (size_t i = 0; i < v.items.size(); ++i) {
    double d = 0;
    if (auto e = readFloat(v.items[i], d); !e.empty()) return e;
    out[i] = static_cast<float>(d);
  }
  return "";
}

std::string readColor(const SceneValue& v, Color& out) {
  if (isScalar(v) && !v.scalar.empty() && v.scalar[0] == '#') {
    const std::string hex = v.scalar.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return "expected #rrggbb or #rrggbbaa";
    // Alpha starts at 1 for the six-digit form: "#ff8000" fills three channels with 255/255,
    // 128/255 and 0, and leaves the fourth alone.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      int n = 0;
      auto [p, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, n, 16);
      if (ec != std::errc() || p != hex.data() + 2 * i + 2) return "bad hex colour '" + v.scalar + "'";
      c[i] = static_cast<float>(n) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return "";
  }
  // Read into a local so that a list failing halfway leaves `out` unchanged.
  Color c{0, 0, 0, 1};
  if (auto e = readFloats(v, &c.x, 3, 4); !e.empty()) return "expected [r, g, b] or [r, g, b, a] or #rrggbb";
  out = c;
  return "";
}

std::string readEuler(const SceneValue& v, glm::quat& out) {
  glm::vec3 e{0};
  if (auto err = readFloats(v, &e.x, 3, 3); !err.empty()) return "expected Euler angles [x, y, z] in degrees";
  out = eulerToQuat(e);
  return "";
}

std::string readEnum(const SceneValue& v, const EnumTable& table, int& out) {
  if (!isScalar(v)) return "expected an enumerator name";
  // Names win over numbers. A number is accepted only if some table entry has that value, so the
  // field can't receive a value outside the table.
  for (auto& [name, value] : table)
    if (name == v.scalar) { out = value; return ""; }
  int n = 0;
  if (readInt(v, n).empty()) {
    for (auto& [name, value] : table)
      if (value == n) { out = n; return ""; }
  }
  std::string names;
  for (auto& [name, value] : table) names += (names.empty() ? "" : ", ") + name;
  return "'" + v.scalar + "' is not one of " + names;
}

std::string readObjectRef(const SceneValue& v, LoadContext& ctx, SceneObject*& out) {
  std::string path;
  if (auto e = readString(v, path); !e.empty()) return "expected an object path";
  if (path.empty() || path == "null") { out = nullptr; return ""; }
  out = ctx.findObject(path);
  return out ? "" : "no object at path '" + path + "'";
}

std::string readComponentRef(const SceneValue& v, LoadContext& ctx, bool (*accepts)(Component*), Component*& out) {
  std::string path;
  if (auto e = readString(v, path); !e.empty()) return "expected an object path";
  if (path.empty() || path == "null") { out = nullptr; return ""; }
  std::string cls;
  // Splits at the last colon: "A/B:Door" looks up "A/B" and wants class "Door". Without a colon,
  // cls stays empty and the first accepted component is taken.
  if (auto colon = path.rfind(':'); colon != std::string::npos) {
    cls = path.substr(colon + 1);
    path.resize(colon);
  }
  SceneObject* obj = ctx.findObject(path);
  if (!obj) return "no object at path '" + path + "'";
  for (auto& c : obj->components()) {
    // Both tests must hold: the type the field can store, then the exact class name if one was
    // given.
    if (!accepts(c.get())) continue;
    if (!cls.empty() && c->className() != cls) continue;
    out = c.get();
    return "";
  }
  return "object '" + path + "' has no component of the field's type" + (cls.empty() ? "" : " named " + cls);
}

}  // namespace engine

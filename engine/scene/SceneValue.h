// A value read from a scene file, with the line it came from (yaml-cpp stays inside the loader).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct SceneEntry;

struct SceneValue {
  enum class Kind { Null, Scalar, List, Map };
  Kind kind = Kind::Null;
  std::string scalar;
  std::vector<SceneValue> items;  // List
  std::vector<SceneEntry> map;    // Map, in file order
  int line = 0;                   // 1-based; 0 when made in code

  [[nodiscard]] const SceneValue* get(std::string_view key) const;
  static SceneValue of(std::string s);
};

// One key and value of a map (named like a pair's members, so `auto& [key, value]` reads it).
struct SceneEntry {
  std::string first;
  SceneValue second;
};

inline const SceneValue* SceneValue::get(std::string_view key) const {
  for (auto& [k, v] : map)
    if (k == key) return &v;
  return nullptr;
}

inline SceneValue SceneValue::of(std::string s) {
  SceneValue v;
  v.kind = Kind::Scalar;
  v.scalar = std::move(s);
  return v;
}

}  // namespace engine

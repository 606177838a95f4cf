// A value read from a scene file, with the line it came from (yaml-cpp stays inside the loader).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct SceneValue {
  enum class Kind { Null, Scalar, List, Map };
  Kind kind = Kind::Null;
  std::string scalar;
  std::vector<SceneValue> items;                          // List
  std::vector<std::pair<std::string, SceneValue>> map;    // Map, in file order
  int line = 0;                                           // 1-based; 0 when made in code

  [[nodiscard]] const SceneValue* get(std::string_view key) const {
    for (auto& [k, v] : map)
      if (k == key) return &v;
    return nullptr;
  }
  static SceneValue of(std::string s) {
    SceneValue v;
    v.kind = Kind::Scalar;
    v.scalar = std::move(s);
    return v;
  }
};

}  // namespace engine

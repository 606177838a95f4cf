// Interned method and message names: a name is resolved once, then compared as an integer.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct NameId {
  uint32_t value = 0;  // 0: no name
  friend bool operator==(NameId, NameId) = default;
  explicit operator bool() const { return value != 0; }
};

NameId intern(std::string_view name);
// The interned text; empty for the null id.
std::string_view nameOf(NameId id);

}  // namespace engine

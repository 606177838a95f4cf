/*
 * Gives each distinct name an integer id, its index in a process-wide deque guarded by one lock.
 */
#include "engine/scene/Name.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {
namespace {
struct Hash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Table {
  std::mutex mutex;
  std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids;
  // The empty string takes index 0, the null id, so the first name interned gets 1. A deque grows
  // without moving its elements, which keeps views from nameOf valid.
  std::deque<std::string> names{""};
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

NameId intern(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  if (auto it = t.ids.find(name); it != t.ids.end()) return NameId{it->second};
  const auto id = static_cast<uint32_t>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return NameId{id};
}

std::string_view nameOf(NameId id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return id.value < t.names.size() ? std::string_view(t.names[id.value]) : std::string_view();
}

}  // namespace engine

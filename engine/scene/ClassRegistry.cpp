/*
 * Keeps the process-wide table from class name to description, filled by static initialisers and
 * searched by name.
 */
#include "engine/scene/ClassInfo.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace engine {
namespace {
std::map<std::string, ClassInfo*, std::less<>>& registry() {
  // Built on first call, so registrations running during static initialisation in other .cpp files
  // find it ready.
  static std::map<std::string, ClassInfo*, std::less<>> r;
  return r;
}
}  // namespace

const ClassInfo* findClass(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

// Stores the pointer, not a copy; a repeated name replaces the earlier entry.
void registerClassName(ClassInfo& info) { registry()[info.name] = &info; }

std::string demangledName(const std::type_info& t) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && p ? p.get() : t.name();
  // Keeps what follows the last "::", so "engine::Camera" gives "Camera".
  if (auto colon = n.rfind("::"); colon != std::string::npos) n = n.substr(colon + 2);
  return n;
}

}  // namespace engine

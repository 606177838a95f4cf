/*
 * Copies the identifiers in one section of the ads configuration into the manager's fields,
 * matching each key against the caller's list.
 */
#include "game/ads/AdIdentifiers.h"

#include <algorithm>

#include "engine/core/ConfigFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace game {

void applyAdIdentifiers(const engine::Engine& engine, std::string_view section,
                        std::initializer_list<AdIdentifier> fields, AdsManager& manager) {
  const engine::ConfigFile& file = engine::ConfigFile::get(engine.config().assetsDir, "ads");
  const engine::ConfigFile::Section* values = file.section(section);
  if (!values) return;
  // Walks the section, not the list, so that a key outside the list gets noticed.
  for (const auto& item : *values) {
    const auto& key = item.first;
    const auto& entry = item.second;
    const auto it = std::find_if(fields.begin(), fields.end(), [&key](const AdIdentifier& f) { return f.key == key; });
    if (it == fields.end()) {
      engine::log::error(file.shownName() + ":" + std::to_string(entry.line) + ": " + std::string(section) + "." + key +
                         ": not an identifier " + std::string(section) + " sets");
      continue;
    }
    // Runs before AdsManager::Initialize() to have effect there, since that trims the values and
    // starts the networks once.
    manager.*(it->field) = entry.value;
  }
}

}  // namespace game

// The identifiers a configuring component writes into the ad manager, read from
// "config/ads.yaml" in the section named after the component.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "game/ads/AdsManager.h"

namespace engine {
class Engine;
}

namespace game {

struct AdIdentifier {
  std::string_view key;                          // the manager's field name, as in the file
  std::optional<std::string> AdsManager::*field;
};

// Sets each listed field that the section has. A key the component does not set is one log
// line (never with its value); a missing file or section leaves the fields as they are.
void applyAdIdentifiers(const engine::Engine& engine, std::string_view section,
                        std::initializer_list<AdIdentifier> fields, AdsManager& manager);

}  // namespace game

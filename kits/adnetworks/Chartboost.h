// Chartboost: interstitials cached and shown by location. The SDK takes the application's
// identity from its own configuration, so init() takes no identifier.
#pragma once

#include <string>

#include "kits/adnetworks/Event.h"

namespace adnetworks {

struct CBLocation {
  std::string name;
  static CBLocation Default() { return {"Default"}; }
  bool operator==(const CBLocation&) const = default;
};

enum class CBImpressionError { Internal, NoAdFound, NotInitialized };

class Chartboost {
 public:
  // Starts the SDK; calls made before it fail with NotInitialized.
  static void init();
  [[nodiscard]] static bool isInitialized();

  // Fetches an interstitial for `location`: didCacheInterstitial or didFailToLoadInterstitial follows.
  static void cacheInterstitial(const CBLocation& location);
  // Shows the cached interstitial of `location`; with none cached, didFailToLoadInterstitial follows.
  static void showInterstitial(const CBLocation& location);

  static Event<const CBLocation&>& didCacheInterstitial();
  static Event<const CBLocation&, CBImpressionError>& didFailToLoadInterstitial();
};

}  // namespace adnetworks

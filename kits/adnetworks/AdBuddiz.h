// AdBuddiz: a publisher key, ads cached ahead and shown when ready, and its five events.
#pragma once

#include <string>

#include "kits/adnetworks/Event.h"

namespace adnetworks {

class AdBuddiz {
 public:
  static void setAndroidPublisherKey(const std::string& key);
  // Fetches an ad ahead: didCacheAd follows when it fills. A failed cache says nothing; the
  // failure shows on the next showAd().
  static void cacheAds();
  [[nodiscard]] static bool isReadyToShowAd();
  // Shows the cached ad (didShowAd, didClick, didHideAd follow), or reports didFailToShowAd
  // with an error name such as "NO_MORE_AVAILABLE_ADS" or "MISSING_PUBLISHER_KEY".
  static void showAd();

  static Event<>& didCacheAd();
  static Event<const std::string&>& didFailToShowAd();  // error name
  static Event<>& didShowAd();
  static Event<>& didClick();
  static Event<>& didHideAd();
};

}  // namespace adnetworks

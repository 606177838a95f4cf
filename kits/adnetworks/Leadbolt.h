// Leadbolt: a session started with the API key, modules pre-cached and loaded (displayed) by
// location code ("inapp" interstitials, "video" videos), and its five events.
#pragma once

#include <string>
#include <string_view>

#include "kits/adnetworks/Event.h"

namespace adnetworks {

class Leadbolt {
 public:
  static constexpr std::string_view kLocationInterstitial = "inapp";
  static constexpr std::string_view kLocationVideo = "video";

  static void startSession(const std::string& apiKey);
  [[nodiscard]] static bool isSessionStarted();

  // Fetches the module of `location` into the cache: onModuleCachedEvent or onModuleFailedEvent
  // (cached = true) follows.
  static void loadModuleToCache(std::string_view location);
  // Displays the module of `location`, fetching it first when it is not cached. Events:
  // onModuleLoadedEvent when it appears, onModuleClosedEvent when it goes, for "video" then
  // onMediaFinished(viewCompleted); onModuleFailedEvent (cached = false) when nothing shows.
  static void loadModule(std::string_view location);
  [[nodiscard]] static bool isCached(std::string_view location);

  static Event<const std::string&>& onModuleCachedEvent();                            // placement
  static Event<const std::string&, const std::string&, bool>& onModuleFailedEvent();  // placement, error, cached
  static Event<const std::string&>& onModuleClosedEvent();                            // placement
  static Event<const std::string&>& onModuleLoadedEvent();                            // placement
  static Event<bool>& onMediaFinished();                                              // viewCompleted
};

}  // namespace adnetworks

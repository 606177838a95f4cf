// StartApp: a connector that starts itself on the first load or show, from identifiers the
// game supplies, then loads an ad for a listener and shows it.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace adnetworks {

// Raised when a network is given an argument it cannot start with.
struct ArgumentError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// Told how a load ended, in the next pumps. A listener that is destroyed is no longer told.
class StartAppAdEventListener {
 public:
  StartAppAdEventListener();
  virtual ~StartAppAdEventListener();
  StartAppAdEventListener(const StartAppAdEventListener&) = delete;
  StartAppAdEventListener& operator=(const StartAppAdEventListener&) = delete;

  virtual void onReceiveAd() = 0;
  virtual void onFailedToReceiveAd() = 0;
};

struct StartAppIdentity {
  std::optional<std::string> applicationId;  // null when not set
  std::optional<std::string> developerId;
};

class StartApp {
 public:
  static constexpr std::size_t kMinApplicationIdLength = 6;

  // Where the connector reads its identifiers when it starts (the game's ad manager).
  static void setIdentitySource(std::function<StartAppIdentity()> source);

  // Both start the connector first if it has not started. Starting reads the identity source
  // and throws ArgumentError, staying unstarted, when the application identifier is missing
  // or shorter than 6 characters.
  static void loadAd(StartAppAdEventListener& listener);
  // Shows the loaded ad; returns false when none has loaded.
  static bool showAd();

  [[nodiscard]] static bool isStarted();
  [[nodiscard]] static bool isLoaded();
};

}  // namespace adnetworks

// Heyzap: start with option flags, interstitials and incentivized videos with one display
// listener each, the mediation test suite and a banner.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace adnetworks {

// A display listener receives (state, tag). States: "available", "fetch_failed", "show",
// "failed" (nothing could be shown), "click", "hide"; incentivized videos also report
// "incentivized_result_complete" or "incentivized_result_incomplete" before "hide".
using HeyzapDisplayListener = std::function<void(std::string_view state, std::string_view tag)>;

class Heyzap {
 public:
  static constexpr int kFlagNone = 0;
  static constexpr int kFlagDisableAutomaticFetching = 1;  // fetch only on request

  // Starts the SDK; a later start keeps the session and takes its flags. Without the
  // disable-automatic-fetching flag, both ad kinds fetch at once and again after each show.
  static void start(const std::string& publisherId, int flags);
  [[nodiscard]] static bool isStarted();
  [[nodiscard]] static int startFlags();

  // Opens the mediation test suite screen.
  static void showMediationTestSuite();
};

class HeyzapInterstitial {
 public:
  static void fetch();  // no tag
  static void show();
  [[nodiscard]] static bool isAvailable();
  static void setDisplayListener(HeyzapDisplayListener listener);  // replaces the earlier one
};

class HeyzapIncentivized {
 public:
  static void fetch();
  [[nodiscard]] static bool isAvailable();
  static void show();
  static void setDisplayListener(HeyzapDisplayListener listener);
};

class HeyzapBanner {
 public:
  static constexpr std::string_view kPositionTop = "top";
  static constexpr std::string_view kPositionBottom = "bottom";

  // Shows the banner at `position` once it has filled.
  static void show(std::string_view position);
  static void hide();
  [[nodiscard]] static bool isShown();
};

}  // namespace adnetworks

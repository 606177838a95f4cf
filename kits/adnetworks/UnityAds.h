// Unity Ads: videos of the default placement, shown with or without a result callback.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace adnetworks {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// "Failed", "Skipped", "Finished".
[[nodiscard]] std::string_view showResultName(ShowResult result);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class UnityAds {
 public:
  // Whether this platform runs Unity Ads at all (the simulated back end decides).
  [[nodiscard]] static bool isSupported();
  // Starts fetching videos for the game; once one fills, isReady() turns true. After each
  // show the next video is fetched by itself.
  static void initialize(const std::string& gameId, bool testMode);
  [[nodiscard]] static bool isInitialized();
  [[nodiscard]] static bool testMode();

  // A video of the default placement can be shown now.
  [[nodiscard]] static bool isReady();
  // Shows the default placement. The result callback gets Finished or Skipped when the video
  // closes, or Failed in the next pump when nothing could be shown.
  static void show();
  static void show(const ShowOptions& options);
};

}  // namespace adnetworks

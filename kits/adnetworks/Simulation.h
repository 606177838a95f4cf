// The simulated back end behind the seven ad-network facades. Nothing is fetched from any
// network: whether an ad fills, after how many frames, how a video ends and how long a shown ad
// stays up are settings here, set by tests directly or by name ("--ads fill") from the command
// line. Every SDK callback is queued and delivered on the main thread by pump(), once per frame
// between frames, never from inside the request that caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace adnetworks {

enum class Network { AdMob, Chartboost, Heyzap, Leadbolt, AdBuddiz, StartApp, UnityAds };
inline constexpr int kNetworkCount = 7;

// Lowercase names used by presets and diagnostics: "admob", "chartboost", "heyzap", "leadbolt",
// "adbuddiz", "startapp", "unityads".
[[nodiscard]] std::string_view networkName(Network network);
[[nodiscard]] std::optional<Network> networkByName(std::string_view name);

// What a fetch (load, cache, pre-cache) ends in.
enum class Fill {
  Fills,   // the ad becomes ready and the network says so
  Fails,   // the network reports a failure, through its failure callback where it has one
  Silent,  // the network never calls back and nothing ever becomes ready
};

// How a shown video ends.
enum class VideoOutcome { Finished, Skipped, Failed };

// The simulated behaviour of one network.
struct Backend {
  Fill fill = Fill::Fills;
  int readyAfterFrames = 3;                     // pumps from a fetch to its ready/failed callback (at least 1)
  VideoOutcome video = VideoOutcome::Finished;  // videos: Unity Ads, Heyzap incentivized, Leadbolt "video"
  int closeAfterFrames = 60;                    // pumps a shown full-screen ad stays up; negative: until closeTop()
  bool repeatCompletion = false;                // report a video's completion twice, as real networks sometimes do
  bool platformSupported = true;                // Unity Ads' is-supported answer
};

enum class AdKind { Interstitial, Video, Banner, TestSuite };

// An ad on screen, as the desktop window draws its placeholder.
struct ScreenAd {
  int id = 0;
  Network network = Network::AdMob;
  AdKind kind = AdKind::Interstitial;
  std::string placement;  // location, module, banner position ("top"/"bottom") or ""
  std::uint64_t closesAtFrame = 0;  // the pump (see frame()) that closes it by itself; 0: it stays until closed
};

class Simulation {
 public:
  // The running engine's back end. The SDKs' calls are class-wide, as the real ones are, but
  // what they start, cache and queue belongs to one world: a new engine's networks are
  // unstarted, with nothing queued or on screen and every back end "fill".
  static Simulation& get();
  explicit Simulation(engine::Engine& engine);  // made by the engine, as its service

  // Once per frame, between frames: advances the frame count and delivers every callback due.
  // Callbacks queued while delivering wait for a later pump. A callback that throws is ended
  // with one log line; the others still run.
  void pump();

  [[nodiscard]] Backend& backend(Network network);
  void setAll(const Backend& backend);

  // Applies a preset by name to every network, or a comma list of them where an item may be
  // "network=preset" for one network: "nofill", "fill,unityads=skip". Applied left to right.
  // An unknown name logs one error line, changes nothing and returns false.
  bool applyPreset(std::string_view presets);
  [[nodiscard]] static std::optional<Backend> preset(std::string_view name);
  [[nodiscard]] static std::span<const std::string_view> presetNames();

  [[nodiscard]] std::uint64_t frame() const { return frame_; }
  [[nodiscard]] bool inPump() const { return pumping_; }
  [[nodiscard]] bool idle() const;  // no callback queued

  // Ads on screen, oldest first (banners included).
  [[nodiscard]] std::span<const ScreenAd> screen() const { return screen_; }
  [[nodiscard]] bool showing(Network network, AdKind kind) const;
  // The player closes or clicks the newest full-screen ad; its callbacks follow in the next pump.
  bool closeTop();
  bool clickTop();

  // SDK calls in order ("heyzap.start(1)", "chartboost.cacheInterstitial(Default)"), for tests.
  // Identifiers, keys and signatures are never recorded. Only the latest entries are kept.
  [[nodiscard]] std::span<const std::string> journal() const { return journal_; }
  void clearJournal() { journal_.clear(); }

  // ---- used by the facades ----
  // Queues `fn` for the pump `afterFrames` pumps from now (at least the next one); returns its id.
  int post(Network network, int afterFrames, std::function<void()> fn);
  void cancel(int eventId);
  // Puts a full-screen ad up. It closes after the network's closeAfterFrames, or by closeTop();
  // then `onClosed` runs inside a pump. `onClicked` runs for clickTop().
  int openAd(Network network, AdKind kind, std::string placement, std::function<void()> onClosed,
             std::function<void()> onClicked = {});
  // Banners stay until removed.
  int openBanner(Network network, std::string placement);
  void removeAd(int screenId);
  void record(std::string entry);
  // Frames a fetch takes on this network (readyAfterFrames, at least 1).
  [[nodiscard]] int fetchFrames(Network network) const;
  // A network's own SDK state (started, listeners, what is cached), made on first use and gone
  // with this back end. Each network keeps one type of state here.
  template <class State>
  State& sdk(Network network) {
    std::shared_ptr<void>& slot = sdks_[static_cast<int>(network)];
    if (!slot) slot = std::make_shared<State>();
    return *static_cast<State*>(slot.get());
  }

 private:
  struct Queued {
    std::uint64_t due = 0;
    int id = 0;  // ids grow, so they order events due in the same pump
    Network network = Network::AdMob;
    std::function<void()> fn;
  };
  struct Open {
    int screenId = 0;
    std::function<void()> onClosed;
    std::function<void()> onClicked;
  };
  void close(int screenId, bool now);

  std::shared_ptr<void> sdks_[kNetworkCount];  // first: queued callbacks end before the states they point into
  Backend backends_[kNetworkCount];
  std::vector<Queued> queue_;
  std::vector<Queued> due_;  // scratch for pump(), kept to avoid allocating each frame
  std::vector<ScreenAd> screen_;
  std::vector<Open> open_;
  std::vector<std::string> journal_;
  std::uint64_t frame_ = 0;
  int nextEventId_ = 1;
  int nextScreenId_ = 1;
  bool pumping_ = false;
};

}  // namespace adnetworks

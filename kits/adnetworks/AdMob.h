// AdMob: the interstitial object and the banner view, loaded with ad requests.
#pragma once

#include <memory>
#include <string>

#include "kits/adnetworks/Event.h"

namespace adnetworks {

// An ad request; the game only ever sends empty ones.
struct AdRequest {};

struct AdEventArgs {};

class AdMobInterstitial {
 public:
  explicit AdMobInterstitial(std::string adUnitId);
  ~AdMobInterstitial();
  AdMobInterstitial(const AdMobInterstitial&) = delete;
  AdMobInterstitial& operator=(const AdMobInterstitial&) = delete;

  // True once a load has filled and until the ad is shown (an interstitial shows once).
  [[nodiscard]] bool isLoaded() const;
  // Shows the loaded ad; without one it does nothing.
  void show();
  // Asks for a new ad; onAdLoaded follows when it fills. A failed load says nothing.
  void loadAd(const AdRequest& request);

  Event<AdMobInterstitial&, const AdEventArgs&> onAdLoaded;

  [[nodiscard]] const std::string& adUnitId() const;

 private:
  struct State;
  std::shared_ptr<State> state_;  // queued callbacks hold it weakly: they die with the object
};

enum class AdSize { Banner };  // AdMob's standard 320x50 banner
enum class AdPosition { Top, Bottom };

class AdMobBanner {
 public:
  AdMobBanner(std::string adUnitId, AdSize size, AdPosition position);
  ~AdMobBanner();
  AdMobBanner(const AdMobBanner&) = delete;
  AdMobBanner& operator=(const AdMobBanner&) = delete;

  // Fetches the banner's ad; it appears on screen only while shown.
  void loadAd(const AdRequest& request);
  void show();
  void hide();

  [[nodiscard]] bool isLoaded() const;
  [[nodiscard]] bool isVisible() const;  // shown, whether or not an ad has filled yet
  [[nodiscard]] AdPosition position() const;
  [[nodiscard]] AdSize size() const;
  [[nodiscard]] const std::string& adUnitId() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace adnetworks

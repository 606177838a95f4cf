#include "app/Autoplay.h"

#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "game/menu/MenuManager_2.h"
#include "game/menu/WeaponCatalogue.h"
#include "game/menu/WeaponStore.h"
#include "game/mission/MissionManager.h"
#include "kits/fps/FPSPlayer.h"
#include "game/core/StoredKeys.h"

#include <cstdio>

namespace outpost::app {
namespace {

using MissionState = game::MissionManager::MissionState;
using MenuState = game::MenuManager_2::MenuState;

// A person's pace: a beat between taps, so every screen has drawn once before the next one.
constexpr double kTapGap = 0.4;
// Cash videos a menu visit may ask for while saving up for a weapon.
constexpr int kVideosPerVisit = 8;
// Asking for a video again when nothing came back (no fill, a video that failed).
constexpr double kVideoRetry = 4.0;
// The mission (0-based) in which the player is brought down once and revived by a video.
constexpr int kReviveMission = 1;

}  // namespace

const std::vector<Autoplay::MissionInfo>& Autoplay::missions() {
  static const std::vector<MissionInfo> list{
      {"4_Mission1", "Mission1"}, {"5_Mission2", "Mission2"}, {"6_Mission3", "Mission3"},
      {"7_Mission4", "Mission4"}, {"8_Mission5", "Mission5"},
  };
  return list;
}

Autoplay::Autoplay(engine::Engine& engine, Options options)
    : engine_(engine), options_(options), pilot_(engine, options.seed), wallStart_(std::chrono::steady_clock::now()) {}

double Autoplay::now() const { return engine_.time.unscaledTime; }

void Autoplay::press(const std::string& path) {
  engine_.input().pressControl(path);
  waitUntil_ = now() + kTapGap;
}

bool Autoplay::shown(const std::string& path) const { return engine_.find(path) != nullptr; }

void Autoplay::beforeFrame() {
  if (finished_) return;
  if (now() > options_.maxSimSeconds) {
    finish(false, "out of time");
    return;
  }
  const std::string& current = engine_.scenes().currentName();
  if (current != scene_) {
    scene_ = current;
    newScene();
  }
  if (current == "2_Menu")
    menu();
  else if (current == "3_MissionSelection")
    missionSelection();
  else if (missionIndex_ < static_cast<int>(missions().size()) && current == missions()[missionIndex_].scene)
    mission();
  // Other scenes (the splash) go on by themselves.
}

void Autoplay::newScene() {
  waitUntil_ = now() + kTapGap;
  step_ = 0;
  pilot_.reset();
  restarting_ = false;
  completeSeen_ = -1;
  if (scene_ == "2_Menu") {
    videosThisVisit_ = 0;
    videoPending_ = false;
    boughtThisVisit_ = false;
    playPressed_ = false;
  }
  if (missionIndex_ < static_cast<int>(missions().size()) && scene_ == missions()[missionIndex_].scene) {
    ++attempts_;
    missionStart_ = now();
    // One mission lets the player be brought down, to come back through a rewarded video.
    pilot_.setCareless(revives_ == 0 && missionIndex_ == kReviveMission);
  }
}

// The next weapon to buy: the cheapest one not owned yet (catalogue order is price order), or -1.
int Autoplay::nextPurchase() const {
  for (int i = 1; i < game::kCatalogueSize; ++i)
    if (!game::isWeaponOwned(i)) return i;
  return -1;
}

void Autoplay::menu() {
  auto* menu = engine_.findObjectOfType<game::MenuManager_2>();
  if (!menu || menu->currentMenuState == MenuState::Loading) return;
  const int cash = game::keys::TotalCash.read();
  if (videoPending_) {
    if (cash > cashBeforeVideo_) {
      ++cashVideos_;
      videoPending_ = false;
      std::printf("autoplay: watched a video for cash, cash $%d\n", cash);
    } else if (now() < videoAskedAt_ + kVideoRetry) {
      return;
    } else {
      videoPending_ = false;  // nothing came of it: the next round may ask again
    }
  }
  if (now() < waitUntil_) return;
  const MenuState state = menu->currentMenuState;

  // Between missions: buy the next weapon, saving up with rewarded videos for cash.
  const int want = missionIndex_ > 0 && !boughtThisVisit_ ? nextPurchase() : -1;
  if (want > 0) {
    const int price = game::kWeaponCatalogue[want].price;
    if (cash < price && videosThisVisit_ < kVideosPerVisit) {
      if (state == MenuState::WeaponStoreOpen) {
        press("Canvas/WeaponStore/BackButton");
      } else if (state == MenuState::Home) {
        cashBeforeVideo_ = cash;
        videoAskedAt_ = now();
        videoPending_ = true;
        ++videosThisVisit_;
        press("Canvas/Home/Cash/WatchVideoButton");  // a credit opens the store
      }
      return;
    }
    if (cash >= price) {
      if (state != MenuState::WeaponStoreOpen) {
        if (state == MenuState::Home) press("Canvas/Home/WeaponStoreButton");
        return;
      }
      auto* storeUi = engine_.findObjectOfType<game::WeaponStore>();
      if (!storeUi) return;
      if (storeUi->currentDisplayedWeapon < want) {
        press("Canvas/WeaponStore/NextButton");
      } else if (storeUi->currentDisplayedWeapon > want) {
        press("Canvas/WeaponStore/PreviousButton");
      } else if (shown("Canvas/WeaponStore/BuyButton")) {
        press("Canvas/WeaponStore/BuyButton");
        boughtThisVisit_ = true;
        std::printf("autoplay: bought %s for $%d\n", std::string(game::kWeaponCatalogue[want].displayName).c_str(), price);
      }
      return;
    }
    // Not enough even after the videos: play on with what is owned.
  }

  // Leave for mission selection: from the store through its continue control, then play.
  if (state == MenuState::WeaponStoreOpen) {
    press("Canvas/WeaponStore/ContinueButton");
    return;
  }
  if (state == MenuState::Home && !playPressed_) {
    playPressed_ = true;
    press("Canvas/Home/PlayButton");
  }
}

void Autoplay::missionSelection() {
  if (now() < waitUntil_ || missionIndex_ >= static_cast<int>(missions().size())) return;
  const std::string button = missions()[missionIndex_].button;
  const std::string number = button.substr(button.size() - 1);
  if (step_ == 0) {
    press("Canvas/Missions/" + button);  // opens its dialog
    step_ = 1;
  } else if (step_ == 1) {
    auto* start = engine_.find("Canvas/Dialogs/Dialog" + number + "/StartButton");
    auto* b = start ? start->getComponent<engine::Button>() : nullptr;
    if (b && !b->interactable) {
      finish(false, std::string(missions()[missionIndex_].scene) + " is locked");
      return;
    }
    press("Canvas/Dialogs/Dialog" + number + "/StartButton");
    step_ = 2;
  }
}

void Autoplay::mission() {
  auto* m = engine_.findObjectOfType<game::MissionManager>();
  if (!m) return;
  if (now() - missionStart_ > options_.maxMissionSeconds) {
    finish(false, scene_ + " not won within " + std::to_string(static_cast<int>(options_.maxMissionSeconds)) + " s");
    return;
  }
  if (restarting_ && m->CurrentMissionState == MissionState::EntryScene) {
    restarting_ = false;  // the same scene loaded again: a fresh attempt
    newScene();
  }
  if (m->CurrentMissionState != MissionState::Playing) lastState_ = m->CurrentMissionState;
  switch (m->CurrentMissionState) {
    case MissionState::EntryScene:
      pilot_.releaseAll();
      return;
    case MissionState::Playing:
      if (lastState_ == MissionState::Reviving) {
        ++revives_;
        pilot_.setCareless(false);
        std::printf("autoplay: revived after a rewarded video in %s\n", scene_.c_str());
      }
      lastState_ = m->CurrentMissionState;
      pilot_.play(*m);
      return;
    case MissionState::Paused:
      pilot_.releaseAll();
      if (now() >= waitUntil_ && shown("HUD/Pause/ResumeButton")) press("HUD/Pause/ResumeButton");
      return;
    case MissionState::Reviving:
      pilot_.releaseAll();
      // Watch a video for an extra life; ask again if nothing came of the last request.
      if (now() >= waitUntil_ && shown("HUD/Revive/WatchVideoButton")) {
        press("HUD/Revive/WatchVideoButton");
        waitUntil_ = now() + kVideoRetry;
      }
      return;
    case MissionState::MissionFailed:
      pilot_.releaseAll();
      if (!restarting_ && now() >= waitUntil_ && shown("HUD/Fail/RestartButton")) {
        std::printf("autoplay: %s failed (attempt %d), restarting\n", scene_.c_str(), attempts_);
        press("HUD/Fail/RestartButton");
        restarting_ = true;
      }
      return;
    case MissionState::MissionCompleted:
      pilot_.releaseAll();
      // The reward shows once the screen is up; read it a beat later, as a person would.
      if (!shown("HUD/Complete/MenuButton")) {
        completeSeen_ = -1;
      } else if (completeSeen_ < 0) {
        completeSeen_ = now();
      } else if (now() > completeSeen_ + kTapGap) {
        missionWon();
      }
      return;
  }
}

void Autoplay::missionWon() {
  int reward = 0;
  if (auto* t = engine_.find("HUD/Complete/Reward")) {
    if (auto* text = t->getComponent<engine::Text>(); text && text->text.size() > 1) reward = std::atoi(text->text.c_str() + 1);
  }
  ++missionsWon_;
  auto* m = engine_.findObjectOfType<game::MissionManager>();
  const double secs = now() - missionStart_;
  std::printf("Mission %d %s: won in %.1f s (attempt %d), health %d%%, reward $%d, cash $%d\n", missionIndex_ + 1,
              scene_.c_str(), secs, attempts_,
              m && m->playerHealthScript ? static_cast<int>(m->playerHealthScript->hitPoints / 10) : 0, reward,
              game::keys::TotalCash.read());
  std::fflush(stdout);
  attempts_ = 0;
  ++missionIndex_;
  if (missionIndex_ >= static_cast<int>(missions().size())) {
    finish(true, "");
    return;
  }
  press("HUD/Complete/MenuButton");
}

void Autoplay::finish(bool won, const std::string& why) {
  finished_ = true;
  won_ = won;
  if (!won) std::printf("autoplay: campaign lost: %s\n", why.c_str());
  printSummary();
}

void Autoplay::printSummary() const {
  std::string owned;
  for (int i = 0; i < game::kCatalogueSize; ++i)
    if (game::isWeaponOwned(i)) owned += (owned.empty() ? "" : ", ") + std::string(game::kWeaponCatalogue[i].displayName);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  std::printf("Campaign %s: %d of %zu missions won, cash $%d, weapons owned: %s; revives %d, cash videos %d; "
              "simulated %.1f s, wall %.1f s\n",
              won_ ? "won" : "lost", missionsWon_, missions().size(), game::keys::TotalCash.read(),
              owned.c_str(), revives_, cashVideos_, now(), wall);
  std::fflush(stdout);
}

}  // namespace outpost::app

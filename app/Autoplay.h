// The autoplay player: plays the campaign from launch as a person would, only through the
// game's inputs (taps on screen controls, the on-screen stick, look drags in the look areas, the
// fire control). It reads the world to decide what to do (which screen is up, where enemies are)
// and never changes it. Before every frame the runner asks it for that frame's input.
#pragma once

#include "app/AutoplayPilot.h"
#include "game/mission/MissionManager.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace outpost::app {

class Autoplay {
 public:
  struct Options {
    uint32_t seed = 1;
    double maxSimSeconds = 3600;      // gives up (a lost campaign) after this much simulated time
    double maxMissionSeconds = 600;   // or after this long in one mission
  };

  Autoplay(engine::Engine& engine, Options options);

  // This frame's input, from what the world shows now.
  void beforeFrame();
  // The campaign is won or given up.
  [[nodiscard]] bool finished() const { return finished_; }
  [[nodiscard]] bool won() const { return won_; }
  // The closing summary line (missions won, cash, weapons owned, simulated and wall time).
  void printSummary() const;

  // The campaign's missions in order, with their mission-selection buttons.
  struct MissionInfo {
    const char* scene;
    const char* button;  // mission-selection button (also names its dialog's number)
  };
  static const std::vector<MissionInfo>& missions();

 private:
  void menu();
  void missionSelection();
  void mission();
  void finish(bool won, const std::string& why);
  void press(const std::string& path);
  [[nodiscard]] bool shown(const std::string& path) const;
  [[nodiscard]] double now() const;
  void newScene();
  void missionWon();  // the completion screen is up: note the reward, on to the menu
  [[nodiscard]] int nextPurchase() const;

  engine::Engine& engine_;
  Options options_;
  AutoplayPilot pilot_;
  std::chrono::steady_clock::time_point wallStart_;
  std::string scene_;        // the scene the plan below belongs to
  double waitUntil_ = 0;     // no action before this simulated time
  int step_ = 0;             // progress through the scene's plan
  game::MissionManager::MissionState lastState_{};
  int missionIndex_ = 0;     // the mission to play next (0-based)
  int missionsWon_ = 0;
  int attempts_ = 0;         // tries of the current mission
  int revives_ = 0;          // revives through a rewarded video, whole campaign
  int cashVideos_ = 0;       // cash videos credited, whole campaign
  int videosThisVisit_ = 0;  // cash videos asked for in this menu visit
  int cashBeforeVideo_ = 0;
  double videoAskedAt_ = 0;
  bool videoPending_ = false;  // a cash video was asked for and has not paid yet
  bool boughtThisVisit_ = false;
  bool playPressed_ = false;
  double missionStart_ = 0;
  bool restarting_ = false;
  double completeSeen_ = -1;  // when the completion screen came up  // the fail screen's restart was pressed
  bool finished_ = false;
  bool won_ = false;
};

}  // namespace outpost::app

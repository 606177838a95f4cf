// Every key the game keeps in the stored settings, once: its name, the default each read passes
// and what it holds. The stored settings are the player's save game, so a key's name and meaning
// never change; code names a key through this table (`keys::TotalCash.read()`), so a misspelt
// key fails to compile instead of reading 0.
#pragma once

#include <array>
#include <string_view>

namespace game {

struct StoredKey {
  std::string_view name;
  int readDefault;           // every read passes it; always 0, so 0 is each key's first meaning
  std::string_view meaning;

  [[nodiscard]] int read() const;
  void write(int value) const;
  // Flags hold 0 or 1 and are on only at exactly 1.
  [[nodiscard]] bool isOn() const { return read() == 1; }
  constexpr operator std::string_view() const { return name; }  // NOLINT: a key is its name
};

namespace keys {

inline constexpr StoredKey FirstTime{"FIRST_TIME", 0, "0: the first-run values are not written yet; else they are"};
inline constexpr StoredKey OpenStore{"OpenStore", 0, "one-shot request: 1 opens the menu on the weapon store"};
// The first mission's unlock key; the later ones are scene data (the mission controller's
// nextMissionToUnlockPref and the selection buttons' lockPrefrence name them).
inline constexpr StoredKey FirstMissionUnlock{"Is_Level1_Locked", 0, "1: the first mission is playable; else locked"};
inline constexpr StoredKey GameSound{"GameSound", 0, "1: sound effects on; 0: off"};
inline constexpr StoredKey GameMusic{"GameMusic", 0, "1: the menu music plays; 0: paused"};
inline constexpr StoredKey TotalCash{"TOTAL_CASH", 0, "the player's cash, in whole currency units"};
inline constexpr StoredKey CurrentWeapon{"CURRENT_WEAPON", 0, "catalogue index 0..6 carried into the next mission; 0 the knife"};
inline constexpr StoredKey RewardedVideo{"RewardedVideoStatus", 0, "outcome of the last rewarded video (RewardedVideoStatus)"};
inline constexpr StoredKey IsGameOver{"isGameOver", 0, "1: the countdown screen ran out"};
inline constexpr StoredKey GameType{"Game Type", 0, "kit pause menu mode: 0 Story Mode, 1 Faction War, 2 Wave Survival"};
inline constexpr StoredKey HeyzapCash{"cash", 0, "raised by 100 per completed incentivised video tagged \"gm\""};
inline constexpr StoredKey HeyzapBoosts{"boosts", 0, "raised by 2 per completed incentivised video tagged \"bstr\""};
// A reward is earned a moment before it is paid (the completion screen shows 2 s after the win;
// the cash watcher credits a finished video on its next frame). These two make the amount
// durable with the step that earned it; the next start pays what a crash left due.
inline constexpr StoredKey PendingMissionReward{"PendingMissionReward", 0,
                                                "the mission reward due: written with the unlock, 0 once paid"};
inline constexpr StoredKey CashVideoWatch{"CashVideoWatch", 0,
                                          "1 while the rewarded-cash watcher waits: a completed video then is cash due"};
// The weapons' ownership keys ("M1911" ... "Sniper") sit with the weapons in WeaponCatalogue.h.
// First-time hints on the mission HUD, each shown once per player.
inline constexpr StoredKey HintMove{"Hint_Move", 0, "1: the hint on moving was shown"};
inline constexpr StoredKey HintLook{"Hint_Look", 0, "1: the hint on looking was shown"};
inline constexpr StoredKey HintFire{"Hint_Fire", 0, "1: the hint on firing was shown"};
inline constexpr StoredKey HintSwitch{"Hint_Switch", 0, "1: the hint on switching weapons was shown"};
inline constexpr StoredKey HintRevive{"Hint_Revive", 0, "1: the revive screen's hint was shown"};
// The player's options (PlayerOptions.h says how each is stored); the key bindings are a family
// of their own, "Bind_<action>_<device>", kept by the engine's bindings.
inline constexpr StoredKey OptLookX{"Option_LookSensitivityX", 0, "look speed across, percent; 0: 100"};
inline constexpr StoredKey OptLookY{"Option_LookSensitivityY", 0, "look speed up and down, percent; 0: 100"};
inline constexpr StoredKey OptInvert{"Option_InvertLook", 0, "1: up looks down"};
inline constexpr StoredKey OptFieldOfView{"Option_FieldOfView", 0, "view angle, degrees; 0: the scene's (60)"};
inline constexpr StoredKey OptMasterVolume{"Option_MasterVolume", 0, "percent + 1; 0: full"};
inline constexpr StoredKey OptEffectsVolume{"Option_EffectsVolume", 0, "percent + 1; 0: full"};
inline constexpr StoredKey OptMusicVolume{"Option_MusicVolume", 0, "percent + 1; 0: full"};
inline constexpr StoredKey OptPadLook{"Option_ControllerLook", 0, "controller look speed, percent; 0: 100"};
inline constexpr StoredKey OptDeadZone{"Option_ControllerDeadZone", 0, "dead zone, percent + 1; 0: the scene's (25)"};
inline constexpr StoredKey OptQuality{"Option_GraphicsQuality", 0, "0: high; 1 low, 2 medium, 3 high"};
inline constexpr StoredKey OptFullscreen{"Option_Fullscreen", 0, "1: the whole screen; else a window"};
inline constexpr StoredKey OptFrameCap{"Option_FrameCap", 0, "frames per second at most; 0: no cap"};

// The table as a whole.
inline constexpr std::array kAll{FirstTime, OpenStore, FirstMissionUnlock, GameSound,   GameMusic,  TotalCash,
                                 CurrentWeapon, RewardedVideo, IsGameOver, GameType, HeyzapCash, HeyzapBoosts,
                                 HintMove, HintLook, HintFire, HintSwitch, HintRevive, OptLookX, OptLookY, OptInvert,
                                 OptFieldOfView, OptMasterVolume, OptEffectsVolume, OptMusicVolume, OptPadLook,
                                 OptDeadZone, OptQuality, OptFullscreen, OptFrameCap, PendingMissionReward, CashVideoWatch};

}  // namespace keys

// What the last rewarded video came to, as stored under keys::RewardedVideo. The values are the
// stored interface between the ad side and the screens.
enum class RewardedVideoStatus : int {
  Idle = 0,          // no outcome waiting
  Completed = 1,     // watched to the end: the reward is due
  Skipped = 2,
  FailedToShow = 3,
  NotReady = 4,      // no video was ready when asked
};

// The stored status; any value outside the table reads as itself (callers ignore it).
[[nodiscard]] RewardedVideoStatus storedVideoStatus();
void storeVideoStatus(RewardedVideoStatus status);

// What a screen offering a video says for an outcome without a reward ("" for Idle and
// Completed: each screen has its own idle line, and a completed video pays instead).
[[nodiscard]] constexpr std::string_view videoRetryText(RewardedVideoStatus status) {
  switch (status) {
    case RewardedVideoStatus::Skipped: return "Video Skipped! Watch Full Video.";
    case RewardedVideoStatus::FailedToShow: return "Unable To Play! Try Again.";
    case RewardedVideoStatus::NotReady: return "Failed To Load! Try Again.";
    case RewardedVideoStatus::Idle:
    case RewardedVideoStatus::Completed: break;
  }
  return "";
}

}  // namespace game

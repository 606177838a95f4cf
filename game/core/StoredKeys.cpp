#include "game/core/StoredKeys.h"

#include "engine/core/Settings.h"
#include "kits/fps/KitSound.h"

namespace game {

// The controller kit reads the sound switch itself, below the game; it must read this key.
static_assert(keys::GameSound.name == kits::fps::kSoundSettingKey);

int StoredKey::read() const { return engine::settings().getInt(name, readDefault); }

void StoredKey::write(int value) const { engine::settings().setInt(name, value); }

RewardedVideoStatus storedVideoStatus() { return static_cast<RewardedVideoStatus>(keys::RewardedVideo.read()); }

void storeVideoStatus(RewardedVideoStatus status) { keys::RewardedVideo.write(static_cast<int>(status)); }

}  // namespace game

/*
 * Puts every kit sound behind one stored setting, checked again at each call.
 */
#include "kits/fps/KitSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"

namespace kits::fps {

// An unset setting reads as 0, so the kit is silent by default.
bool kitSoundOn() { return engine::settings().getInt(kSoundSettingKey, 0) == 1; }

}  // namespace kits::fps

namespace kits::fps::sound {

void play(engine::AudioSource* source, const std::string& clip, float volume) {
  if (source && !clip.empty() && kitSoundOn()) source->playOneShot(clip, volume);
}

void playAny(engine::Engine& engine, engine::AudioSource* source, const std::vector<std::string>& clips,
             float volume) {
  // An empty list has no index to draw. Otherwise the draw comes before play() checks the setting,
  // so the generator advances even with sound off.
  if (clips.empty()) return;
  play(source, clips[static_cast<size_t>(engine.random.range(0, static_cast<int>(clips.size())))], volume);
}

void playAt(engine::Engine& engine, const std::string& clip, const glm::vec3& position, float volume) {
  if (!clip.empty() && kitSoundOn()) engine::AudioSource::playClipAtPoint(engine, clip, position, volume);
}

}  // namespace kits::fps::sound

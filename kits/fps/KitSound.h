// The controller kit's own sounds (footsteps, shots, reloads, pickups, impacts) play only while
// the stored setting "GameSound" reads exactly 1, read at the moment each would play.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace kits::fps {

// The stored setting the kit's sounds obey (the game's sound switch writes it).
inline constexpr std::string_view kSoundSettingKey = "GameSound";

// Whether the kit may play a sound now (kSoundSettingKey reads 1).
[[nodiscard]] bool kitSoundOn();

}  // namespace kits::fps

namespace kits::fps::sound {

// Plays `clip` once on `source`; nothing when sound is off, the source is missing or the clip empty.
void play(engine::AudioSource* source, const std::string& clip, float volume = 1);
// One of `clips` at random (the engine's generator), as play().
void playAny(engine::Engine& engine, engine::AudioSource* source, const std::vector<std::string>& clips,
             float volume = 1);
// Plays `clip` once at a world position, as play().
void playAt(engine::Engine& engine, const std::string& clip, const glm::vec3& position, float volume = 1);

}  // namespace kits::fps::sound

#include "app/desktop/Sound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/core/PlayerOptions.h"

#include <SDL.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>

namespace outpost::desktop {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

size_t count(float seconds) { return static_cast<size_t>(seconds * kSampleRate); }
float at(size_t i) { return static_cast<float>(i) / kSampleRate; }

// A bright noise burst over a low thump: a gunshot.
std::vector<float> shot(std::mt19937& rng, float length, float thump) {
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> s(count(length));
  float lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    lp += 0.35f * (noise(rng) - lp);
    s[i] = lp * std::exp(-t * 18) * 0.6f + std::sin(kTwoPi * thump * t) * std::exp(-t * 30) * 0.4f;
  }
  return s;
}

std::vector<float> tone(float freq, float length, float decay, float volume = 0.5f) {
  std::vector<float> s(count(length));
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    const float attack = std::min(1.0f, t * 400);
    s[i] = std::sin(kTwoPi * freq * t) * std::exp(-t * decay) * attack * volume;
  }
  return s;
}

void append(std::vector<float>& a, const std::vector<float>& b, float gapSeconds) {
  a.resize(a.size() + count(gapSeconds), 0);
  a.insert(a.end(), b.begin(), b.end());
}

// An eight-second loop: a slow minor arpeggio over a bass note, soft enough to play under everything.
std::vector<float> music() {
  const float notes[] = {220.0f, 261.63f, 329.63f, 261.63f, 196.0f, 246.94f, 293.66f, 246.94f,
                         174.61f, 220.0f, 261.63f, 220.0f, 164.81f, 207.65f, 246.94f, 329.63f};
  std::vector<float> s(count(8));
  const float step = 0.5f;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    const int n = static_cast<int>(t / step) % 16;
    const float local = std::fmod(t, step);
    const float bass = notes[(n / 4) * 4] / 2;
    const float lead = notes[n];
    s[i] = 0.18f * std::sin(kTwoPi * lead * t) * std::exp(-local * 3) +
           0.08f * std::sin(kTwoPi * lead * 2 * t) * std::exp(-local * 6) + 0.12f * std::sin(kTwoPi * bass * t);
  }
  // Fade the seam so that the loop does not click.
  const size_t fade = count(0.01f);
  for (size_t i = 0; i < fade; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= f;
    s[s.size() - 1 - i] *= f;
  }
  return s;
}

bool noSoundCard() {
  // ALSA without a card fills the terminal with its own complaints before failing; ask first.
  std::ifstream cards("/proc/asound/cards");
  std::string first;
  return !cards || !std::getline(cards, first) || first.find("no soundcards") != std::string::npos;
}

}  // namespace

std::vector<float> synthesizeClip(std::string_view name, bool& loops) {
  const std::string n = lower(name);
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  std::mt19937 rng(static_cast<unsigned>(std::hash<std::string_view>{}(name)));
  loops = false;
  if (has("music") || has("theme") || has("bgm") || has("song") || has("loop") || has("ambien")) {
    loops = true;
    return music();
  }
  if (has("reload") || has("mag")) {
    std::vector<float> s = shot(rng, 0.05f, 900);
    append(s, shot(rng, 0.06f, 600), 0.25f);
    return s;
  }
  if (has("explo") || has("boom") || has("grenade")) return shot(rng, 1.2f, 45);
  if (has("shot") || has("fire") || has("gun") || has("pistol") || has("rifle") || has("bullet") || has("ak") ||
      has("m4") || has("sniper") || has("uzi"))
    return shot(rng, has("sniper") ? 0.5f : 0.28f, has("pistol") ? 160 : 110);
  if (has("hit") || has("hurt") || has("pain") || has("blood") || has("damage") || has("impact")) {
    std::vector<float> s = shot(rng, 0.16f, 70);
    for (float& v : s) v *= 0.8f;
    return s;
  }
  if (has("step") || has("foot")) return tone(90, 0.09f, 40, 0.4f);
  if (has("die") || has("death") || has("scream")) {
    std::vector<float> s(count(0.5f));
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const float t = at(i);
      phase += kTwoPi * (420 - 500 * t) / kSampleRate;
      s[i] = 0.4f * std::sin(phase) * (1 - t * 2);
    }
    return s;
  }
  if (has("coin") || has("cash") || has("buy") || has("purchase") || has("reward") || has("unlock")) {
    std::vector<float> s = tone(988, 0.08f, 20);
    append(s, tone(1319, 0.3f, 10), 0);
    return s;
  }
  if (has("click") || has("button") || has("tap") || has("select") || has("ui") || has("menu"))
    return tone(1200, 0.06f, 60, 0.4f);
  // Anything else: a short tone of its own pitch.
  const float pitch = 300 + static_cast<float>(std::hash<std::string_view>{}(name) % 600);
  return tone(pitch, 0.3f, 12, 0.35f);
}

Sound::Sound() {
  std::string why;
  initialized_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!initialized_) {
    why = SDL_GetError();
  } else if (std::string_view(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") == "alsa" &&
             noSoundCard()) {
    why = "no sound card";
  } else {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &Sound::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (!device_) why = SDL_GetError();
  }
  if (!device_) {
    engine::log::warning("audio: no sound device (" + why + "); the game plays silent");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

Sound::~Sound() {
  if (device_) SDL_CloseAudioDevice(device_);
  if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sound::callback(void* self, Uint8* stream, int len) {
  static_cast<Sound*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

void Sound::mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.clip || v.paused) continue;
    const std::vector<float>& s = v.clip->samples;
    const float gain = v.clip->music ? musicGain_ : effectsGain_;
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= s.size()) {
        if (!v.loop || s.empty()) {
          v.clip = nullptr;
          break;
        }
        v.pos = 0;
      }
      out[i] += s[v.pos++] * v.volume * gain;
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

const Sound::Clip& Sound::clip(const std::string& name) {
  for (auto& c : clips_)
    if (c->name == name) return *c;
  auto c = std::make_unique<Clip>();
  c->name = name;
  c->samples = synthesizeClip(name, c->music);
  clips_.push_back(std::move(c));
  return *clips_.back();
}

int Sound::voiceOf(const std::string& source) const {
  if (source.empty()) return -1;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].clip && owners_[i].source == source) return static_cast<int>(i);
  return -1;
}

int Sound::freeVoice() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].clip) return static_cast<int>(i);
  // All busy: the oldest one-shot makes room (the first non-looping voice).
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].loop) return static_cast<int>(i);
  return 0;
}

void Sound::update(engine::Engine& eng) {
  const std::vector<engine::AudioEvent>& events = eng.audio().events();
  if (events.size() < seen_) {
    // The record drops its older half when it grows long; anything else (a clear) starts afresh.
    const size_t dropped = eng.audio().limit / 2;
    seen_ = seen_ >= dropped && seen_ - dropped <= events.size() ? seen_ - dropped : events.size();
  }
  if (!device_) {
    seen_ = events.size();
    return;
  }
  SDL_LockAudioDevice(device_);
  effectsGain_ = game::optionVolume(false);
  musicGain_ = game::optionVolume(true);
  // Sources that went away take their sound with them; looping ones follow their volume.
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].clip || owners_[i].source.empty()) continue;
    engine::AudioSource* src = owners_[i].ref.get();
    if (!src) voices_[i].clip = nullptr;
    else if (voices_[i].loop) voices_[i].volume = src->volume * (voices_[i].clip->music ? 0.6f : 1.0f);
  }
  glm::vec3 listener(0);
  if (engine::Camera* cam = engine::Camera::main(eng)) listener = cam->object().transform.position();
  for (; seen_ < events.size(); ++seen_) {
    const engine::AudioEvent& e = events[seen_];
    using Kind = engine::AudioEvent::Kind;
    const int keyed = voiceOf(e.source);
    switch (e.kind) {
      case Kind::Play: {
        const int v = keyed >= 0 ? keyed : freeVoice();
        const Clip& c = clip(e.clip);
        engine::AudioSource* src = nullptr;
        sources_.clear();
        eng.findObjectsOfType<engine::AudioSource>(sources_);
        for (engine::AudioSource* s : sources_)
          if (s->object().name == e.source && s->clip == e.clip) src = s;
        voices_[static_cast<size_t>(v)] = {&c, 0, e.volume * (c.music ? 0.6f : 1.0f), (src && src->loop) || c.music,
                                           false};
        owners_[static_cast<size_t>(v)] = {e.source, src};
        break;
      }
      case Kind::OneShot:
      case Kind::AtPoint: {
        const Clip& c = clip(e.clip);
        float volume = e.volume;
        if (e.kind == Kind::AtPoint) volume /= 1 + glm::length(e.position - listener) / 15;
        const int v = freeVoice();
        voices_[static_cast<size_t>(v)] = {&c, 0, volume, false, false};
        owners_[static_cast<size_t>(v)] = {};
        break;
      }
      case Kind::Pause:
      case Kind::Resume:
        if (keyed >= 0) voices_[static_cast<size_t>(keyed)].paused = e.kind == Kind::Pause;
        break;
      case Kind::Stop:
        if (keyed >= 0) voices_[static_cast<size_t>(keyed)].clip = nullptr;
        break;
    }
  }
  SDL_UnlockAudioDevice(device_);
}

}  // namespace outpost::desktop

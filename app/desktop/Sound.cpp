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
#include <cstring>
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

// A name's own number (FNV-1a): the same sound for the same name on every machine and run.
std::uint32_t nameSeed(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// The shape of a gunshot: a noise crack through a one-pole low-pass (`bright` 0..1), a body tone
// falling in pitch, an optional second slap (a shotgun's), and an echo off the surroundings.
struct ShotShape {
  float length, crackDecay, bright, bodyHz, bodyDecay, gain;
  float echoDelay = 0, echoGain = 0;
};

std::vector<float> shot(std::mt19937& rng, const ShotShape& k) {
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> s(count(k.length));
  float lp = 0, phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    lp += k.bright * (noise(rng) - lp);
    phase += kTwoPi * k.bodyHz * (1 - 0.5f * std::min(1.0f, t * 6)) / kSampleRate;
    const float attack = std::min(1.0f, t * 2000);
    s[i] = attack * (lp * std::exp(-t * k.crackDecay) * 0.75f + std::sin(phase) * std::exp(-t * k.bodyDecay) * 0.5f);
  }
  if (k.echoGain > 0) {
    const size_t d = count(k.echoDelay);
    for (size_t i = s.size(); i-- > d;) s[i] += s[i - d] * k.echoGain;
  }
  for (float& v : s) v = std::tanh(v * 1.4f) * k.gain;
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

// A short burst of filtered noise: steps, scuffs, puffs of dust.
std::vector<float> burst(std::mt19937& rng, float length, float bright, float decay, float volume) {
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> s(count(length));
  float lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    lp += bright * (noise(rng) - lp);
    s[i] = lp * std::exp(-t * decay) * std::min(1.0f, t * 800) * volume;
  }
  return s;
}

// `b` added into `a` from `seconds` on (growing `a` as needed).
void mixIn(std::vector<float>& a, const std::vector<float>& b, float seconds, float gain = 1) {
  const size_t from = count(seconds);
  if (a.size() < from + b.size()) a.resize(from + b.size(), 0);
  for (size_t i = 0; i < b.size(); ++i) a[from + i] += b[i] * gain;
}

// A metal click: a mechanism moving (dry fire, magazines, bolts).
std::vector<float> click(std::mt19937& rng, float hz, float volume) {
  std::vector<float> s = tone(hz, 0.05f, 90, volume);
  mixIn(s, tone(hz * 1.73f, 0.04f, 120, volume * 0.6f), 0);
  mixIn(s, burst(rng, 0.03f, 0.9f, 160, volume * 0.7f), 0);
  return s;
}

std::vector<float> reload(std::mt19937& rng, const std::string& n) {
  std::vector<float> s;
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("shotgun")) {  // three shells pushed in, then the pump back and forth
    for (int i = 0; i < 3; ++i) mixIn(s, click(rng, 900, 0.45f), 0.35f * static_cast<float>(i));
    mixIn(s, burst(rng, 0.12f, 0.5f, 25, 0.5f), 1.25f);
    mixIn(s, click(rng, 620, 0.5f), 1.35f);
    mixIn(s, burst(rng, 0.1f, 0.5f, 30, 0.5f), 1.5f);
    mixIn(s, click(rng, 700, 0.55f), 1.6f);
  } else if (has("sniper")) {  // the bolt up and back, then forward and down
    mixIn(s, click(rng, 1100, 0.45f), 0);
    mixIn(s, burst(rng, 0.12f, 0.6f, 20, 0.35f), 0.1f);
    mixIn(s, burst(rng, 0.12f, 0.6f, 20, 0.35f), 0.55f);
    mixIn(s, click(rng, 850, 0.55f), 0.68f);
  } else if (has("pistol")) {  // magazine out, in, the slide
    mixIn(s, click(rng, 1300, 0.4f), 0);
    mixIn(s, click(rng, 1000, 0.5f), 0.5f);
    mixIn(s, burst(rng, 0.08f, 0.7f, 35, 0.4f), 0.8f);
    mixIn(s, click(rng, 1500, 0.5f), 0.88f);
  } else {  // a rifle: magazine out, in, the charging handle
    mixIn(s, click(rng, 900, 0.45f), 0);
    mixIn(s, click(rng, 760, 0.55f), 0.55f);
    mixIn(s, click(rng, 1200, 0.5f), 0.85f);
  }
  return s;
}

// A step on `surface`; each numbered step of a set differs a little (its own seed).
std::vector<float> footstep(std::mt19937& rng, const std::string& surface) {
  std::uniform_real_distribution<float> vary(0.9f, 1.1f);
  const float v = vary(rng);
  if (surface == "metal") {
    std::vector<float> s = burst(rng, 0.05f, 0.8f, 70, 0.3f);
    mixIn(s, tone(520 * v, 0.18f, 28, 0.18f), 0);
    mixIn(s, tone(1310 * v, 0.14f, 35, 0.1f), 0);
    return s;
  }
  if (surface == "wood") {
    std::vector<float> s = burst(rng, 0.06f, 0.4f, 60, 0.3f);
    mixIn(s, tone(170 * v, 0.1f, 45, 0.35f), 0);
    return s;
  }
  if (surface == "concrete") {
    std::vector<float> s = burst(rng, 0.07f, 0.75f, 55, 0.35f);
    mixIn(s, tone(240 * v, 0.05f, 70, 0.2f), 0);
    return s;
  }
  // Dirt, grass and the rest: a soft crunch.
  std::vector<float> s = burst(rng, 0.11f, 0.22f, 30, 0.45f);
  mixIn(s, burst(rng, 0.05f, 0.6f, 70, 0.15f), 0.02f);
  return s;
}

std::vector<float> impact(std::mt19937& rng, const std::string& n) {
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  if (has("flesh")) {
    std::vector<float> s = tone(85, 0.14f, 30, 0.55f);
    mixIn(s, burst(rng, 0.1f, 0.12f, 35, 0.45f), 0);
    return s;
  }
  if (has("metal")) {
    std::vector<float> s = burst(rng, 0.04f, 0.95f, 90, 0.4f);
    mixIn(s, tone(2350, 0.35f, 14, 0.22f), 0);
    mixIn(s, tone(3710, 0.25f, 20, 0.14f), 0);
    return s;
  }
  if (has("wood")) {
    std::vector<float> s = burst(rng, 0.08f, 0.45f, 45, 0.45f);
    mixIn(s, tone(260, 0.1f, 40, 0.3f), 0);
    return s;
  }
  if (has("concrete")) {
    std::vector<float> s = burst(rng, 0.12f, 0.85f, 40, 0.5f);
    mixIn(s, burst(rng, 0.2f, 0.2f, 18, 0.2f), 0.03f);  // grit falling
    return s;
  }
  std::vector<float> s = burst(rng, 0.18f, 0.2f, 22, 0.5f);  // a puff of dirt
  mixIn(s, tone(110, 0.06f, 60, 0.2f), 0);
  return s;
}

// The player hurt: a heavy body thump under a short falling grunt, unlike the flesh hit the
// player's own shots make on a soldier.
std::vector<float> hurt(std::mt19937& rng) {
  std::vector<float> s = tone(55, 0.25f, 14, 0.6f);
  mixIn(s, burst(rng, 0.08f, 0.15f, 40, 0.35f), 0);
  constexpr float kGrunt = 0.22f;
  std::vector<float> grunt(count(kGrunt));
  float phase = 0;
  for (size_t i = 0; i < grunt.size(); ++i) {
    const float t = at(i);
    phase += kTwoPi * (190 - 260 * t) / kSampleRate;
    const float voice = std::sin(phase) + 0.5f * std::sin(2 * phase) + 0.25f * std::sin(3 * phase);
    grunt[i] = 0.22f * std::sin(glm::pi<float>() * t / kGrunt) * voice;
  }
  mixIn(s, grunt, 0.02f);
  return s;
}

// The menu's eight-second loop: a slow minor arpeggio over a bass note, soft enough to play
// under everything.
std::vector<float> menuMusic() {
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
  return s;
}

// A mission's loop: a driving minor pulse at 120 beats a minute, a kick on every beat and a
// closed hat between them, low enough that shots stand out of it.
std::vector<float> missionMusic(std::mt19937& rng) {
  std::uniform_real_distribution<float> noise(-1, 1);
  const float roots[] = {110.0f, 110.0f, 87.31f, 98.0f};  // A A F G
  std::vector<float> s(count(8));
  const float beat = 0.5f;
  float hp = 0, last = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    const float inBeat = std::fmod(t, beat), inEighth = std::fmod(t, beat / 2);
    const float root = roots[static_cast<int>(t / 2) % 4];
    const float kick = std::sin(kTwoPi * (50 + 90 * std::exp(-inBeat * 30)) * inBeat) * std::exp(-inBeat * 9);
    const float n = noise(rng);
    hp = 0.8f * (hp + n - last);  // a high-pass: hats are all hiss
    last = n;
    const float hat = inEighth > beat / 4 - 1e-3f || inBeat > beat / 2 ? hp * std::exp(-std::fmod(t, beat / 2) * 40) : 0;
    const float pulse = std::sin(kTwoPi * root * t) + 0.4f * std::sin(kTwoPi * root * 2 * t);
    const float gate = std::exp(-inEighth * 7);
    s[i] = 0.32f * kick + 0.05f * hat + 0.12f * pulse * gate + 0.06f * std::sin(kTwoPi * root * 1.5f * t);
  }
  return s;
}

// `w` ends a word of `n` ("serverhum", "hum_2"; not "thump" or "human").
bool endsWord(const std::string& n, const char* w) {
  for (size_t at = n.find(w); at != std::string::npos; at = n.find(w, at + 1)) {
    const size_t end = at + std::strlen(w);
    if (end == n.size() || !std::isalpha(static_cast<unsigned char>(n[end]))) return true;
  }
  return false;
}

// A mission's ambience, an eight-second loop of its kind. Wind: noise through a two-pole
// low-pass whose cutoff and level swell in slow gusts (their periods divide the loop, so the
// seam matches). A hum: the mains' 50 Hz and its overtones, breathing a little, over the soft
// hiss of a machine room's fans. Anything else: a quiet room tone.
std::vector<float> ambience(std::mt19937& rng, const std::string& n) {
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  const bool wind = has("wind") || has("gust") || has("breeze") || has("storm");
  const bool hum = !wind && (endsWord(n, "hum") || has("drone") || has("server") || has("machine") || has("generator"));
  std::uniform_real_distribution<float> noise(-1, 1);
  std::vector<float> s(count(8));
  const float p1 = noise(rng) * glm::pi<float>(), p2 = noise(rng) * glm::pi<float>();
  float a = 0, b = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = at(i);
    if (wind) {
      const float gust = 0.72f + 0.18f * std::sin(kTwoPi * t / 8 + p1) + 0.1f * std::sin(kTwoPi * t / 2 + p2);
      const float k = 0.012f + 0.03f * gust;  // about 90 to 300 Hz
      a += k * (noise(rng) - a);
      b += k * (a - b);
      s[i] = gust * b;
    } else if (hum) {
      const float breath = 1 + 0.06f * std::sin(kTwoPi * t / 4 + p1);
      a += 0.15f * (noise(rng) - a);
      s[i] = breath * (0.5f * std::sin(kTwoPi * 50 * t) + 0.3f * std::sin(kTwoPi * 100 * t) +
                       0.16f * std::sin(kTwoPi * 150 * t) + 0.07f * std::sin(kTwoPi * 250 * t)) +
             0.05f * a;
    } else {
      a += 0.02f * (noise(rng) - a);
      s[i] = a;
    }
  }
  // To one level whatever the filter left: the mix's loop level sets it under the game.
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  const float gain = peak > 0 ? (hum ? 0.35f : 0.5f) / peak : 0;
  for (float& v : s) v *= gain;
  return s;
}

// The mix's levels: music and ambience loops sit under the game's own sounds, so that a
// soldier's shot is heard over the wind.
float levelOf(bool music, bool loop) { return music ? 0.45f : loop ? 0.5f : 1.0f; }

// Fades a loop's seam so that it does not click.
void smoothSeam(std::vector<float>& s) {
  const size_t fade = std::min(count(0.01f), s.size() / 2);
  for (size_t i = 0; i < fade; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= f;
    s[s.size() - 1 - i] *= f;
  }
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
  std::mt19937 rng(nameSeed(name));
  loops = false;
  if (has("music") || has("theme") || has("bgm") || has("song")) {
    loops = true;
    std::vector<float> s = has("mission") || has("battle") || has("combat") ? missionMusic(rng) : menuMusic();
    smoothSeam(s);
    return s;
  }
  // Ambience before the rest: "ServerHum" is no button, whatever its letters hold.
  if (has("wind") || has("gust") || has("breeze") || has("storm") || endsWord(n, "hum") || has("drone") ||
      has("ambien") || has("loop")) {
    loops = true;
    std::vector<float> s = ambience(rng, n);
    smoothSeam(s);
    return s;
  }
  // Before the shots: "dry_fire" is the click of an empty gun, not a shot.
  if (has("dry") || has("empty")) {
    std::vector<float> s = click(rng, 1800, 0.22f);
    mixIn(s, click(rng, 2600, 0.14f), 0.012f);
    return s;
  }
  if (has("reload") || has("mag")) return reload(rng, n);
  if (has("step") || has("foot")) {
    for (const char* surface : {"metal", "wood", "concrete"})
      if (has(surface)) return footstep(rng, surface);
    return footstep(rng, "dirt");
  }
  if (has("impact") || has("ricochet")) return impact(rng, n);
  if (has("explo") || has("boom") || has("grenade")) return shot(rng, {1.2f, 4, 0.15f, 45, 5, 1.0f, 0.3f, 0.3f});
  if (has("knife") || has("slash")) {
    if (has("hit")) return impact(rng, "flesh");
    std::vector<float> s = burst(rng, 0.22f, 0.55f, 14, 0.35f);  // a swish
    for (size_t i = 0; i < s.size(); ++i) s[i] *= std::sin(glm::pi<float>() * static_cast<float>(i) / static_cast<float>(s.size()));
    return s;
  }
  // Each gun its own report: short bright pistols, a deep shotgun, a light fast SMG, heavier
  // rifles, and a sniper's crack with a long echo.
  if (has("shot") || has("fire") || has("gun") || has("pistol") || has("rifle") || has("bullet") || has("ak") ||
      has("m4") || has("sniper") || has("uzi") || has("smg")) {
    if (has("sniper")) return shot(rng, {1.1f, 10, 0.65f, 75, 9, 1.0f, 0.28f, 0.35f});
    if (has("shotgun")) return shot(rng, {0.7f, 8, 0.22f, 62, 11, 0.98f, 0.2f, 0.25f});
    if (has("mp5") || has("smg") || has("uzi")) return shot(rng, {0.18f, 34, 0.5f, 150, 45, 0.62f});
    if (has("ak")) return shot(rng, {0.36f, 17, 0.33f, 95, 24, 0.85f, 0.15f, 0.15f});
    if (has("heavy") || has("cannon")) return shot(rng, {0.55f, 10, 0.25f, 70, 14, 0.95f, 0.18f, 0.25f});
    if (has("pistol") || has("m1911")) return shot(rng, {0.3f, 24, 0.55f, 185, 34, 0.78f, 0.12f, 0.12f});
    if (has("m4")) return shot(rng, {0.3f, 21, 0.45f, 120, 30, 0.8f, 0.14f, 0.12f});
    return shot(rng, {0.34f, 19, 0.38f, 105, 27, 0.82f, 0.15f, 0.15f});  // the soldiers' rifles and the rest
  }
  if (has("hurt") || has("pain")) return hurt(rng);
  if (has("hit") || has("blood") || has("damage")) return impact(rng, "flesh");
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
    mixIn(s, tone(1319, 0.3f, 10), 0.08f);
    return s;
  }
  if (has("click") || has("button") || has("tap") || has("select") || has("ui") || has("menu"))
    return tone(1200, 0.06f, 60, 0.4f);
  // Anything else: a short tone of its own pitch.
  const float pitch = 300 + static_cast<float>(nameSeed(name) % 600);
  return tone(pitch, 0.3f, 12, 0.35f);
}

StereoGain spatialGain(const glm::vec3& listener, const glm::vec3& right, const glm::vec3& source) {
  const glm::vec3 d = source - listener;
  const float dist = glm::length(d);
  // Nearer is louder; past a metre the level halves by about 11 m and keeps falling gently,
  // so that a shot across the level is still heard.
  const float level = 1 / (1 + std::max(0.0f, dist - 1) / 10);
  const float len = glm::length(right);
  const float pan = dist > 1e-3f && len > 1e-6f ? std::clamp(glm::dot(d / dist, right / len), -1.0f, 1.0f) : 0;
  // Equal power across, centred at full level in both ears.
  const float angle = (pan + 1) * glm::quarter_pi<float>();
  return {level * std::min(1.0f, std::sqrt(2.0f) * std::cos(angle)), level * std::min(1.0f, std::sqrt(2.0f) * std::sin(angle))};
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
    want.channels = 2;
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
  // Interleaved stereo: two floats a frame.
  static_cast<Sound*>(self)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

void Sound::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.clip || v.paused) continue;
    const std::vector<float>& s = v.clip->samples;
    const float gain = v.volume * (v.clip->music ? musicGain_ : effectsGain_);
    const float left = gain * v.ears.left, right = gain * v.ears.right;
    for (int i = 0; i < frames; ++i) {
      if (v.pos >= s.size()) {
        if (!v.loop || s.empty()) {
          v.clip = nullptr;
          break;
        }
        v.pos = 0;
      }
      const float x = s[v.pos++];
      out[2 * i] += x * left;
      out[2 * i + 1] += x * right;
    }
  }
  // Many sounds at once squash softly instead of clipping hard.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::tanh(out[i]);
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

engine::AudioSource* Sound::sourceNamed(engine::Engine& eng, const std::string& name, const std::string* withClip) {
  if (name.empty()) return nullptr;
  sources_.clear();
  eng.findObjectsOfType<engine::AudioSource>(sources_);
  for (engine::AudioSource* s : sources_)
    if (s->object().name == name && (!withClip || s->clip == *withClip)) return s;
  return nullptr;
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
  if (engine::Camera* cam = engine::Camera::main(eng)) {
    listener_ = cam->object().transform.position();
    listenerRight_ = cam->object().transform.right();
  }
  // Sources that went away take their sound with them; looping ones follow their volume and,
  // when placed in space, their position.
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (!voices_[i].clip || owners_[i].source.empty()) continue;
    engine::AudioSource* src = owners_[i].ref.get();
    if (!src) {
      voices_[i].clip = nullptr;
      continue;
    }
    if (voices_[i].loop) voices_[i].volume = src->volume * levelOf(voices_[i].clip->music, true);
    if (owners_[i].placed) voices_[i].ears = place(src->object().transform.position());
  }
  for (; seen_ < events.size(); ++seen_) {
    const engine::AudioEvent& e = events[seen_];
    using Kind = engine::AudioEvent::Kind;
    const int keyed = voiceOf(e.source);
    switch (e.kind) {
      case Kind::Play: {
        const int v = keyed >= 0 ? keyed : freeVoice();
        const Clip& c = clip(e.clip);
        engine::AudioSource* src = sourceNamed(eng, e.source, &e.clip);
        const bool loop = (src && src->loop) || c.music;
        const bool placed = src && src->spatial && !c.music;
        voices_[static_cast<size_t>(v)] = {&c, 0, e.volume * levelOf(c.music, loop), loop, false,
                                           placed ? place(src->object().transform.position()) : StereoGain{}};
        owners_[static_cast<size_t>(v)] = {e.source, src, placed};
        break;
      }
      case Kind::OneShot:
      case Kind::AtPoint: {
        const Clip& c = clip(e.clip);
        StereoGain ears;
        if (e.kind == Kind::AtPoint) {
          ears = place(e.position);
        } else if (engine::AudioSource* src = sourceNamed(eng, e.source, nullptr); src && src->spatial) {
          ears = place(src->object().transform.position());  // a soldier's cry comes from the soldier
        }
        const int v = freeVoice();
        voices_[static_cast<size_t>(v)] = {&c, 0, e.volume * levelOf(c.music, false), false, false, ears};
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

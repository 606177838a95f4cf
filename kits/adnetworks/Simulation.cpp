/*
 * Runs a frame-driven queue that stands in for seven ad networks. Facades read a network's Backend
 * for the outcome and post callbacks; pump() advances the frame, moves what is due out of the
 * queue and runs it in order. Full-screen ads live in two lists sharing an id, one for what is
 * drawn and one for their callbacks, and leave both through close() or removeAd(). Presets
 * overwrite the Backend settings, and the journal keeps recent SDK calls.
 */
#include "kits/adnetworks/Simulation.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace adnetworks {
namespace {

// Indexed by the Network value, so the order must match the enum.
constexpr std::array<std::string_view, kNetworkCount> kNetworkNames = {
    "admob", "chartboost", "heyzap", "leadbolt", "adbuddiz", "startapp", "unityads"};

constexpr std::size_t kJournalLimit = 512;

struct NamedPreset {
  std::string_view name;
  Backend backend;
};

Backend make(Fill fill, int ready, VideoOutcome video, int close, bool repeat = false, bool supported = true) {
  Backend b;
  b.fill = fill;
  b.readyAfterFrames = ready;
  b.video = video;
  b.closeAfterFrames = close;
  b.repeatCompletion = repeat;
  b.platformSupported = supported;
  return b;
}

// Frame counts assume the usual 60 frames per second.
const std::array<NamedPreset, 10>& presets() {
  static const std::array<NamedPreset, 10> table = {{
      {"fill", make(Fill::Fills, 3, VideoOutcome::Finished, 60)},            // everything fills soon, videos finish
      {"nofill", make(Fill::Fails, 3, VideoOutcome::Finished, 60)},          // every fetch fails
      {"slow", make(Fill::Fills, 600, VideoOutcome::Finished, 60)},          // fills after ten seconds
      {"silent", make(Fill::Silent, 3, VideoOutcome::Finished, 60)},         // networks never call back
      {"skip", make(Fill::Fills, 3, VideoOutcome::Skipped, 60)},             // videos are skipped
      {"videofail", make(Fill::Fills, 3, VideoOutcome::Failed, 60)},         // videos fail to show
      {"twice", make(Fill::Fills, 3, VideoOutcome::Finished, 60, true)},     // completions reported twice
      {"instant", make(Fill::Fills, 1, VideoOutcome::Finished, 1)},          // one frame for everything
      {"sticky", make(Fill::Fills, 3, VideoOutcome::Finished, -1)},          // ads stay up until closed
      {"unsupported", make(Fill::Fills, 3, VideoOutcome::Finished, 60, false, false)},  // no Unity Ads here
  }};
  return table;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string_view networkName(Network network) { return kNetworkNames[static_cast<int>(network)]; }

std::optional<Network> networkByName(std::string_view name) {
  for (int i = 0; i < kNetworkCount; ++i)
    if (kNetworkNames[i] == name) return static_cast<Network>(i);
  return std::nullopt;
}

Simulation& Simulation::get() { return engine::Engine::currentService<Simulation>(); }

Simulation::Simulation(engine::Engine&) {
  queue_.reserve(64);
  due_.reserve(64);
  setAll(*preset("fill"));
}

void Simulation::pump() {
  if (pumping_) return;  // a callback pumping again would reorder the queue under itself
  pumping_ = true;
  ++frame_;
  due_.clear();
  for (auto& q : queue_)
    if (q.due <= frame_) due_.push_back(std::move(q));
  // A move leaves the plain number `due` intact, so the same test finds the emptied entries.
  std::erase_if(queue_, [this](const Queued& q) { return q.due <= frame_; });
  std::sort(due_.begin(), due_.end(), [](const Queued& a, const Queued& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
  });
  // Index loop: cancel() may blank entries of due_ while we walk it.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    if (!due_[i].fn) continue;
    // Taken out of the slot first, so a callback that cancels its own id cannot destroy the
    // function it is running in.
    auto fn = std::move(due_[i].fn);
    due_[i].fn = nullptr;
    // An exception stops here, so the remaining callbacks run and pumping_ is cleared; left set,
    // it would turn every later pump() into a no-op.
    try {
      fn();
    } catch (const std::exception& e) {
      engine::log::error(std::string("adnetworks: a ") + std::string(networkName(due_[i].network)) +
                         " callback failed: " + e.what());
    } catch (...) {
      engine::log::error(std::string("adnetworks: a ") + std::string(networkName(due_[i].network)) +
                         " callback failed");
    }
  }
  due_.clear();
  pumping_ = false;
}

Backend& Simulation::backend(Network network) { return backends_[static_cast<int>(network)]; }

void Simulation::setAll(const Backend& backend) {
  for (auto& b : backends_) b = backend;
}

std::optional<Backend> Simulation::preset(std::string_view name) {
  for (const auto& p : presets())
    if (p.name == name) return p.backend;
  return std::nullopt;
}

std::span<const std::string_view> Simulation::presetNames() {
  static const auto names = [] {
    // The count repeats the table's size: a preset added there needs a larger count here to be
    // listed.
    std::array<std::string_view, 10> n{};
    for (std::size_t i = 0; i < n.size(); ++i) n[i] = presets()[i].name;
    return n;
  }();
  return names;
}

// Works in two passes, so an error in a late item leaves every back end as it was.
// "fill,unityads=skip" gives two steps: the first has no network and sets all seven to fill, the
// second then overwrites Unity Ads with skip. An empty item, as after a trailing comma, matches no
// preset and fails the whole string.
bool Simulation::applyPreset(std::string_view presets) {
  struct Step {
    std::optional<Network> network;
    Backend backend;
  };
  std::vector<Step> steps;
  std::string_view rest = presets;
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view item = trim(rest.substr(0, comma));
    Step step;
    std::string_view presetName = item;
    if (const auto eq = item.find('='); eq != std::string_view::npos) {
      step.network = networkByName(trim(item.substr(0, eq)));
      presetName = trim(item.substr(eq + 1));
      if (!step.network) {
        engine::log::error("adnetworks: unknown ad network '" + std::string(trim(item.substr(0, eq))) +
                           "' in ad preset '" + std::string(presets) + "'");
        return false;
      }
    }
    const auto backend = preset(presetName);
    if (!backend) {
      std::string known;
      for (auto n : presetNames()) known += (known.empty() ? "" : ", ") + std::string(n);
      engine::log::error("adnetworks: unknown ad preset '" + std::string(presetName) + "' (known: " + known + ")");
      return false;
    }
    step.backend = *backend;
    steps.push_back(step);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  for (const auto& s : steps) {
    if (s.network)
      backend(*s.network) = s.backend;
    else
      setAll(s.backend);
  }
  return true;
}

// Cancelled events stay queued without a function until due, so the functions are tested, not the
// number of entries.
bool Simulation::idle() const {
  return std::none_of(queue_.begin(), queue_.end(), [](const Queued& q) { return static_cast<bool>(q.fn); });
}

bool Simulation::showing(Network network, AdKind kind) const {
  return std::any_of(screen_.begin(), screen_.end(),
                     [&](const ScreenAd& a) { return a.network == network && a.kind == kind; });
}

// The due frame is at least one ahead: at frame 10, afterFrames 0 or 1 gives 11 and 3 gives 13.
// During a pump frame_ is already advanced, so a callback's own posts land in a later pump.
int Simulation::post(Network network, int afterFrames, std::function<void()> fn) {
  Queued q;
  q.due = frame_ + static_cast<std::uint64_t>(std::max(afterFrames, 1));
  q.id = nextEventId_++;
  q.network = network;
  q.fn = std::move(fn);
  queue_.push_back(std::move(q));
  return queue_.back().id;
}

// Searches both lists, since an event of the running pump has already moved to due_. Entries are
// blanked, not erased, which keeps pump()'s indexes valid; an unknown id changes nothing.
void Simulation::cancel(int eventId) {
  for (auto* list : {&queue_, &due_})
    for (auto& q : *list)
      if (q.id == eventId) q.fn = nullptr;
}

int Simulation::fetchFrames(Network network) const {
  return std::max(backends_[static_cast<int>(network)].readyAfterFrames, 1);
}

int Simulation::openAd(Network network, AdKind kind, std::string placement, std::function<void()> onClosed,
                       std::function<void()> onClicked) {
  const int id = nextScreenId_++;
  ScreenAd& ad = screen_.emplace_back(ScreenAd{id, network, kind, std::move(placement)});
  open_.push_back(Open{id, std::move(onClosed), std::move(onClicked)});
  const int closeAfter = backend(network).closeAfterFrames;
  if (closeAfter >= 0) {
    // This event is not cancelled when the player closes the ad earlier; close() then finds no
    // entry for the id, which no later ad reuses.
    post(network, closeAfter, [this, id] { close(id, true); });
    // `ad` still refers to the new entry because post() grows queue_, not screen_.
    ad.closesAtFrame = queue_.back().due;  // the event just posted
  }
  return id;
}

// Gets no entry in open_, so closeTop() and clickTop() pass over banners and removeAd() takes them
// down.
int Simulation::openBanner(Network network, std::string placement) {
  const int id = nextScreenId_++;
  screen_.push_back(ScreenAd{id, network, AdKind::Banner, std::move(placement)});
  return id;
}

// Drops the ad's callbacks without running them.
void Simulation::removeAd(int screenId) {
  std::erase_if(screen_, [screenId](const ScreenAd& a) { return a.id == screenId; });
  std::erase_if(open_, [screenId](const Open& o) { return o.screenId == screenId; });
}

// `now`: we are inside a pump and may call back at once; otherwise the callback waits for one.
void Simulation::close(int screenId, bool now) {
  const auto it = std::find_if(open_.begin(), open_.end(), [screenId](const Open& o) { return o.screenId == screenId; });
  if (it == open_.end()) return;  // already closed by hand
  // Saved before removeAd() destroys the entry; the ad is off both lists before the callback runs,
  // so the callback may open another.
  auto onClosed = std::move(it->onClosed);
  Network network = Network::AdMob;
  for (const auto& a : screen_)
    if (a.id == screenId) network = a.network;
  removeAd(screenId);
  if (!onClosed) return;
  if (now)
    onClosed();
  else
    post(network, 1, std::move(onClosed));
}

bool Simulation::closeTop() {
  if (open_.empty()) return false;
  close(open_.back().screenId, false);
  return true;
}

bool Simulation::clickTop() {
  if (open_.empty()) return false;
  const Open& top = open_.back();
  if (top.onClicked) {
    Network network = Network::AdMob;
    for (const auto& a : screen_)
      if (a.id == top.screenId) network = a.network;
    // Posted as a copy, so the ad stays up and can be clicked again. A click followed by
    // closeTop() has the lower id, so its callback runs first in the next pump.
    post(network, 1, top.onClicked);
  }
  return true;
}

void Simulation::record(std::string entry) {
  if (journal_.size() >= kJournalLimit) journal_.erase(journal_.begin());
  journal_.push_back(std::move(entry));
}

}  // namespace adnetworks

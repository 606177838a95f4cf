// The browser build's navigation: the engine's NavWorld on the Recast/Detour that npm's
// recast-navigation ships for the web (web/page/navigation.mjs), reached through
// web/nav/navigation.js. The mesh is cut as on Linux (tiles, cells, filled boxes); the agents
// walk as one DetourCrowd. Unlike the Linux back end, paths to new destinations go through the
// crowd's own path requests (recast-navigation does not expose the corridor), so an agent's path
// is searched during the crowd's update rather than before it.
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavWorldCommon.h"

#include "engine/core/Log.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

extern "C" {
// nv and nt count whole vertices and triangles, not floats. A box takes ten floats: centre, half
// extents, then the quaternion as x, y, z, w. The result is the polygon count, 0 when nothing is
// walkable, -2 when the level is too large, or another negative number for other failures.
int outpost_nav_build(const float* verts, int nv, const std::uint32_t* tris, int nt, const float* boxes, int nb,
                      const float* settings);
void outpost_nav_free();
int outpost_nav_make_crowd(int capacity, float maxRadius);
// Returns 0 when no polygon lies within the half extents `ext` around p, so 0 is no valid
// reference.
std::uint32_t outpost_nav_nearest(const float* p, const float* ext, float* out);
// Returns the number of corners written, negated when the path stops short of the end, and 0 when
// there is none; -5 means five corners of a partial path. `out` needs room for three floats a
// corner.
int outpost_nav_path(std::uint32_t startRef, const float* start, std::uint32_t endRef, const float* end, float* out,
                     int maxCorners);
// Returns the agent's index in the crowd, or a negative number when it could not be added.
// `params` holds the nine floats that crowdParams fills.
int outpost_nav_add(const float* pos, const float* params);
void outpost_nav_remove(int index);
void outpost_nav_set_params(int index, const float* params);
int outpost_nav_request(int index, std::uint32_t ref, const float* pos);
void outpost_nav_reset(int index);
void outpost_nav_update(float dt);
// Writes twelve floats, so a shorter buffer would be overrun; readBack shows their order.
void outpost_nav_read(int index, float* out);
int outpost_nav_slide(int index, const float* pos, float* out);
}

namespace engine {
namespace {

constexpr int kMaxCorners = 256;
// Lets an agent with a stopping distance of 0 arrive at all, since the distance left seldom comes
// to exactly 0.
constexpr float kArrivedEpsilon = 0.01f;
constexpr float kFollowWithoutSearch = 1.0f;  // metres a destination on the same polygon may move
// DetourCrowd's flags and target states.
constexpr int kAnticipateTurns = 1, kObstacleAvoidance = 2, kOptimizeVis = 8, kOptimizeTopo = 16;
constexpr int kTargetFailed = 1, kTargetValid = 2, kTargetRequesting = 3, kTargetWaitingForQueue = 4,
              kTargetWaitingForPath = 5;

using nav_detail::finite;
using nav_detail::kFirstCapacity;
using nav_detail::v3;

// What the crowd says of an agent after an update.
struct Reading {
  // A copy of the crowd's figures, so that the getters need no call into the crowd. Between
  // updates, setPosition and request change parts of it by hand to keep the answers current.
  glm::vec3 position{0.0f}, velocity{0.0f}, target{0.0f};
  int targetState = 0;
  int corners = 0;
  float cornerDistance = 0.0f;
};

// While `crowd` is 0 or more the agent's place is read.position; `position` counts only while it
// is out of the crowd, and takeOut carries the one over into the other.
struct AgentSlot : nav_detail::AgentCore {
  std::uint32_t destinationRef = 0;
  Reading read;
};

}  // namespace

// Ties agent slots to crowd agents in both directions: a slot's `crowd` is its index in the crowd,
// and crowdOwner[index] is the slot's index or -1. place and takeOut change both together; update
// relies on that to find its agents.
struct NavWorld::Impl : nav_detail::WorldCommon<AgentSlot> {
  bool mesh = false;
  // May be false while `mesh` is true, when the crowd could not be made: point and path queries
  // still work, but agents stay out.
  bool crowd = false;
  // Scratch space shared by findPath and exactDistance. The next search overwrites it, so results
  // must be copied out or summed at once.
  std::vector<float> corners = std::vector<float>(kMaxCorners * 3);

  // On failure `out` is left untouched, and `ref` may be unset too, so callers must not use either
  // after false.
  bool nearest(const glm::vec3& p, const glm::vec3& halfExtents, std::uint32_t& ref, glm::vec3& out) const {
    if (!mesh || !finite(p)) return false;
    float pt[3];
    ref = outpost_nav_nearest(v3(p), v3(halfExtents), pt);
    if (!ref) return false;
    out = {pt[0], pt[1], pt[2]};
    return true;
  }
  // radius, height, acceleration, speed, collision range, optimisation range, separation,
  // update flags, avoidance type.
  void crowdParams(const AgentSlot& a, float* p) const {
    p[0] = a.params.radius;
    p[1] = a.params.height;
    p[2] = a.params.acceleration;
    p[3] = effectiveSpeed(a);
    // The two ranges grow with the agent: a radius of 0.5 gives a collision range of 4 and an
    // optimisation range of 15.
    p[4] = a.params.radius * 8.0f;
    p[5] = a.params.radius * 30.0f;
    p[6] = 2.0f;
    int flags = kAnticipateTurns | kOptimizeVis | kOptimizeTopo;
    // An agent that may not move gets no avoidance. The flags add up to 1 + 8 + 16 = 25 without it
    // and 27 with it.
    if (a.params.avoidance != Avoidance::None && p[3] > 0.0f) flags |= kObstacleAvoidance;
    p[7] = static_cast<float>(flags);
    // The avoidance value is shifted down by one, so 1 becomes type 0 and 4 becomes type 3; the
    // max keeps 0 from becoming -1.
    p[8] = static_cast<float>(std::max(0, static_cast<int>(a.params.avoidance) - 1));
  }
  void applyParams(AgentSlot& a) {
    if (a.crowd < 0) return;
    float p[9];
    crowdParams(a, p);
    outpost_nav_set_params(a.crowd, p);
    // Remembered so that update can tell when the crowd's speed limit is out of date.
    a.appliedSpeed = p[3];
  }
  void readBack(AgentSlot& a) {
    if (a.crowd < 0) return;
    float r[12];
    outpost_nav_read(a.crowd, r);
    a.read.position = {r[0], r[1], r[2]};
    a.read.velocity = {r[3], r[4], r[5]};
    a.read.targetState = static_cast<int>(r[6]);
    a.read.corners = static_cast<int>(r[7]);
    a.read.cornerDistance = r[8];
    a.read.target = {r[9], r[10], r[11]};
  }
  // Every agent must be out of the crowd before this runs: it resets the owner table, and a slot
  // still holding an old index would point at nothing or at another agent.
  void makeCrowd(int cap) {
    crowd = outpost_nav_make_crowd(cap, settings.maxAgentRadius) != 0;
    if (!crowd) {
      log::error("navigation: the crowd could not be made for " + std::to_string(cap) + " agents");
      capacity = 0;
      crowdOwner.clear();
      return;
    }
    capacity = cap;
    crowdOwner.assign(static_cast<std::size_t>(cap), -1);
  }
  // Puts an enabled agent into the crowd at the nearest point of the mesh. On false the agent
  // keeps its slot and id and stays out until a later call places it, such as setPosition, warp or
  // build.
  bool place(std::uint32_t index) {
    AgentSlot& a = agents[index];
    if (!crowd || a.crowd >= 0 || !a.enabled) return false;
    std::uint32_t ref;
    glm::vec3 at;
    if (!nearest(a.position, placementExtents(a.params), ref, at)) {
      nav_detail::warnOffMesh(a);
      return false;
    }
    float p[9];
    crowdParams(a, p);
    int idx = outpost_nav_add(v3(at), p);
    // The crowd is full but may still grow. This agent is not in crowdOwner yet, so grow does not
    // place it, and the add is tried again here with the same point and parameters. The crowd is
    // checked first because grow can fail to make one.
    if (idx < 0 && capacity < settings.maxAgents) {
      grow();
      idx = crowd ? outpost_nav_add(v3(at), p) : -1;
    }
    if (idx < 0) {
      log::error("navigation: the crowd is full (" + std::to_string(capacity) + " agents); an agent stays out");
      return false;
    }
    a.crowd = idx;
    a.appliedSpeed = p[3];
    a.position = at;
    a.offMeshLogged = false;
    crowdOwner[static_cast<std::size_t>(idx)] = static_cast<std::int32_t>(index);
    // Must come before the request: reading back replaces targetState, and would wipe the
    // "requesting" mark that request sets.
    readBack(a);
    // An agent taken out by grow or setEnabled keeps its destination, so its path has to be asked
    // for again.
    if (a.hasDestination) request(a);
    return true;
  }
  // The position is read before the removal, while the index still belongs to this agent. The
  // destination is kept; callers that want it gone clear it themselves.
  void takeOut(AgentSlot& a) {
    if (a.crowd < 0) return;
    readBack(a);
    a.position = a.read.position;
    outpost_nav_remove(a.crowd);
    crowdOwner[static_cast<std::size_t>(a.crowd)] = -1;
    a.crowd = -1;
  }
  // A bigger crowd; the agents are put back where they stand and ask for their paths again.
  void grow() {
    // Doubles the crowd up to the limit: 100 places become 200, or 150 when maxAgents is 150.
    const int cap = std::min(settings.maxAgents, std::max(kFirstCapacity, capacity * 2));
    // The owners are copied first, because takeOut and makeCrowd both overwrite crowdOwner.
    std::vector<std::uint32_t> owners;
    for (std::int32_t o : crowdOwner)
      if (o >= 0) owners.push_back(static_cast<std::uint32_t>(o));
    for (std::uint32_t o : owners) takeOut(agents[o]);
    makeCrowd(cap);
    if (!crowd) return;
    for (std::uint32_t o : owners) place(o);
  }
  // Asks the crowd for a path to the stored destination. A refusal marks the path Invalid but
  // leaves hasDestination set.
  void request(AgentSlot& a) {
    if (a.crowd < 0 || !a.hasDestination) return;
    if (!outpost_nav_request(a.crowd, a.destinationRef, v3(a.destination))) {
      a.status = PathStatus::Invalid;
      return;
    }
    // Set by hand so that pathPending is true at once, rather than after the next update has read
    // the state back.
    a.read.targetState = kTargetRequesting;
  }
  static bool pending(const AgentSlot& a) {
    return a.hasDestination && a.crowd >= 0 &&
           (a.read.targetState == kTargetRequesting || a.read.targetState == kTargetWaitingForQueue ||
            a.read.targetState == kTargetWaitingForPath);
  }
  // Uses the crowd's own figure when it has one; otherwise searches a path from the agent to its
  // target and adds up the legs. For an agent at the first of the corners (0,0,0), (3,0,0),
  // (3,0,4) that is 0 + 3 + 4 = 7.
  float exactDistance(const AgentSlot& a) {
    if (a.read.cornerDistance != kUnknownDistance) return a.read.cornerDistance;
    std::uint32_t startRef, endRef;
    glm::vec3 start, end;
    const glm::vec3 ext(0.5f, 1.0f, 0.5f);
    if (!nearest(a.read.position, ext, startRef, start) || !nearest(a.read.target, ext, endRef, end))
      return kUnknownDistance;
    // The sign is dropped, so for a partial path the result is the distance to where that path
    // ends, not to the target.
    const int n = std::abs(outpost_nav_path(startRef, v3(start), endRef, v3(end), corners.data(), kMaxCorners));
    if (n == 0) return kUnknownDistance;
    float d = glm::distance(a.read.position, glm::vec3(corners[0], corners[1], corners[2]));
    for (int i = 1; i < n; ++i)
      d += glm::distance(glm::vec3(corners[(i - 1) * 3], corners[(i - 1) * 3 + 1], corners[(i - 1) * 3 + 2]),
                         glm::vec3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]));
    return d;
  }
};

NavWorld::NavWorld(const NavWorldSettings& settings) : impl_(std::make_unique<Impl>()) {
  impl_->settings = nav_detail::sanitized(settings);
}

NavWorld::~NavWorld() {
  if (impl_->mesh) outpost_nav_free();
}

bool NavWorld::build(const LevelGeometry& level, const NavMeshSettings& s) {
  Impl& w = *impl_;
  // The old mesh goes before the new level is checked, so a build that returns false leaves no
  // mesh at all.
  clearMesh();
  const auto& vertices = level.triangles.vertices;
  const auto& indices = level.triangles.indices;
  if (!nav_detail::checkLevel(level)) return false;
  std::vector<float> boxes;
  boxes.reserve(level.boxes.size() * 10);
  for (const SolidBox& b : level.boxes) {
    const glm::quat q = glm::normalize(b.rotation);
    boxes.insert(boxes.end(), {b.center.x, b.center.y, b.center.z, b.halfExtents.x, b.halfExtents.y, b.halfExtents.z,
                               q.x, q.y, q.z, q.w});
  }
  const float settings[8] = {s.cellSize,      s.cellHeight,    s.agentHeight, s.agentRadius,
                             s.agentMaxClimb, s.agentMaxSlope, s.minRegionSize, s.maxEdgeLength};
  // Element 0 of an empty vector must not be touched, so a level without vertices passes null with
  // a count of 0.
  const float* verts = vertices.empty() ? nullptr : &vertices[0].x;
  const int polygons = outpost_nav_build(verts, static_cast<int>(vertices.size()), indices.data(),
                                         static_cast<int>(indices.size() / 3), boxes.data(),
                                         static_cast<int>(level.boxes.size()), settings);
  if (polygons == 0) {
    log::error("navigation: the level has no walkable area for the agents; no navigation mesh");
    return false;
  }
  // Has to be tested before the general negative case below, which would swallow it.
  if (polygons == -2) {
    log::error("navigation: the level is too large for the navigation mesh; no navigation mesh");
    return false;
  }
  if (polygons < 0) {
    log::error("navigation: the navigation mesh could not be built");
    return false;
  }
  // Set before the agents are placed, because `nearest` refuses every point while it is false.
  w.mesh = true;
  w.polygons = polygons;
  w.makeCrowd(w.firstCapacity());
  // Agents outlive a mesh: clearMesh only took them out of the crowd, so those in use are put onto
  // the new one here.
  for (std::uint32_t i = 0; i < w.agents.size(); ++i)
    if (w.agents[i].used) w.place(i);
  return true;
}

void NavWorld::clearMesh() {
  Impl& w = *impl_;
  ++meshChanges_;
  // Agents leave first, since takeOut still reads their positions from the crowd. Their slots and
  // ids stay valid.
  for (AgentSlot& a : w.agents)
    if (a.used) w.takeOut(a);
  if (w.mesh) outpost_nav_free();
  w.mesh = false;
  w.crowd = false;
  w.capacity = 0;
  w.polygons = 0;
  w.crowdOwner.clear();
}

bool NavWorld::hasMesh() const noexcept { return impl_->mesh; }
int NavWorld::polygonCount() const noexcept { return impl_->polygons; }
int NavWorld::crowdCapacity() const noexcept { return impl_->capacity; }

std::optional<glm::vec3> NavWorld::nearestPoint(const glm::vec3& position, float maxDistance) const {
  std::uint32_t ref;
  glm::vec3 out;
  const float r = std::max(0.0f, maxDistance);
  if (!impl_->nearest(position, {r, 2.0f * r, r}, ref, out)) return std::nullopt;
  const glm::vec3 d = out - position;
  // The search covers a box, so its corners are cut off here: with r = 2, a point 1.8 away along
  // both x and z is about 2.55 away and is refused. Height is left out of this check.
  if (d.x * d.x + d.z * d.z > r * r) return std::nullopt;
  return out;
}

PathStatus NavWorld::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                              float searchRadius) const {
  // Cleared before anything can fail, so an Invalid result comes with an empty list.
  corners.clear();
  Impl& w = *impl_;
  const float r = std::max(0.1f, searchRadius);
  std::uint32_t startRef, endRef;
  glm::vec3 start, end;
  if (!w.nearest(from, {r, 2.0f * r, r}, startRef, start) || !w.nearest(to, {r, 2.0f * r, r}, endRef, end))
    return PathStatus::Invalid;
  const int n = outpost_nav_path(startRef, v3(start), endRef, v3(end), w.corners.data(), kMaxCorners);
  if (n == 0) return PathStatus::Invalid;
  for (int i = 0; i < std::abs(n); ++i) corners.emplace_back(w.corners[i * 3], w.corners[i * 3 + 1], w.corners[i * 3 + 2]);
  return n < 0 ? PathStatus::Partial : PathStatus::Complete;
}

AgentId NavWorld::addAgent(const glm::vec3& position, const AgentParams& params) {
  Impl& w = *impl_;
  AgentSlot a;
  a.params = params;
  a.position = finite(position) ? position : glm::vec3(0.0f);
  const std::uint32_t index = w.agents.add(a);
  // The result is ignored on purpose of the contract: the id is valid even when the agent could
  // not be placed.
  w.place(index);
  return w.idOf(index);
}

void NavWorld::removeAgent(AgentId id) {
  AgentSlot* a = impl_->get(id);
  if (!a) return;
  // Must precede the slot's removal, or crowdOwner would go on naming a slot that is gone.
  impl_->takeOut(*a);
  impl_->agents.remove(id);
}

nav_detail::AgentCore* NavWorld::core(AgentId id) noexcept { return impl_->get(id); }
const nav_detail::AgentCore* NavWorld::core(AgentId id) const noexcept { return impl_->get(id); }
// The cast holds because every slot in `agents` is an AgentSlot.
void NavWorld::reapply(nav_detail::AgentCore& a) { impl_->applyParams(static_cast<AgentSlot&>(a)); }

std::size_t NavWorld::agentCount() const noexcept { return impl_->agents.live(); }

void NavWorld::setEnabled(AgentId id, bool enabled) {
  AgentSlot* a = impl_->get(id);
  if (!a || a->enabled == enabled) return;
  a->enabled = enabled;
  if (enabled) impl_->place(id.index);
  else impl_->takeOut(*a);
}

bool NavWorld::setDestination(AgentId id, const glm::vec3& destination) {
  Impl& w = *impl_;
  AgentSlot* a = w.get(id);
  if (!a || a->crowd < 0 || !finite(destination)) return false;
  // Compares the point as the caller gave it, before it is moved onto the mesh, so repeating the
  // same destination each frame costs no search.
  if (a->hasDestination && a->requested == destination) return true;
  std::uint32_t ref;
  glm::vec3 at;
  // The search reaches at least 2 sideways and 4 up and down, more for big agents: a radius of 1.5
  // gives 3, a height of 3 gives 6.
  const float r = std::max(2.0f, 2.0f * a->params.radius);
  if (!w.nearest(destination, {r, std::max(4.0f, 2.0f * a->params.height), r}, ref, at)) return false;
  // A destination that moved a little (a chased player) keeps the path it has: a new request
  // would start the crowd's search over, and one asked for every frame would never finish.
  if (a->hasDestination && a->read.targetState == kTargetValid && ref == a->destinationRef &&
      glm::distance(at, a->destination) < kFollowWithoutSearch) {
    // `destination` stays where the path was searched to, so small moves add up: a target moving
    // 0.4 a call along one polygon is kept at 0.4 and 0.8, and gets a new request at 1.2.
    a->requested = destination;
    return true;
  }
  a->requested = destination;
  a->destination = at;
  a->destinationRef = ref;
  a->hasDestination = true;
  a->arrived = false;
  // Set before the request, which turns it to Invalid when the crowd refuses.
  a->status = PathStatus::Complete;
  w.request(*a);
  w.applyParams(*a);
  return true;
}

void NavWorld::resetPath(AgentId id) {
  AgentSlot* a = impl_->get(id);
  if (!a) return;
  a->hasDestination = false;
  a->arrived = false;
  a->status = PathStatus::None;
  if (a->crowd >= 0) {
    outpost_nav_reset(a->crowd);
    a->read.targetState = 0;
  }
}

void NavWorld::setParams(AgentId id, const AgentParams& params) {
  AgentSlot* a = impl_->get(id);
  if (!a) return;
  // The crowd was made for agents up to maxAgentRadius, so that limit goes into the clamping.
  a->params = nav_detail::clampedParams(params, a->params, impl_->settings.maxAgentRadius);
  impl_->applyParams(*a);
}

glm::vec3 NavWorld::position(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  if (!a) return glm::vec3(0.0f);
  return a->crowd >= 0 ? a->read.position : a->position;
}

glm::vec3 NavWorld::velocity(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  return a && a->crowd >= 0 ? a->read.velocity : glm::vec3(0.0f);
}

NavWorld::Motion NavWorld::motion(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  if (!a || a->crowd < 0) return {};
  return {true, a->read.position, a->read.velocity};
}

// An agent outside the crowd is stored and, if enabled, placed. One inside is slid along the mesh
// and keeps its path; if the slide fails it is warped, which drops its destination.
void NavWorld::setPosition(AgentId id, const glm::vec3& position) {
  Impl& w = *impl_;
  AgentSlot* a = w.get(id);
  if (!a || !finite(position)) return;
  if (a->crowd < 0) {
    a->position = position;
    if (a->enabled && w.crowd) w.place(id.index);
    return;
  }
  if (a->read.position == position) return;
  float out[3];
  if (outpost_nav_slide(a->crowd, v3(position), out)) {
    a->read.position = {out[0], out[1], out[2]};
    return;
  }
  warp(id, position);
}

bool NavWorld::warp(AgentId id, const glm::vec3& position) {
  Impl& w = *impl_;
  AgentSlot* a = w.get(id);
  if (!a || !finite(position)) return false;
  w.takeOut(*a);
  // Has to follow takeOut, which writes the old crowd position here. The destination is cleared
  // before place, which would otherwise request a path to it.
  a->position = position;
  a->hasDestination = false;
  a->arrived = false;
  a->status = PathStatus::None;
  return a->enabled && w.place(id.index);
}

float NavWorld::remainingDistance(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  if (!a || !a->hasDestination) return 0.0f;
  // Unknown while the path is still being searched or has failed, so a caller cannot mistake that
  // for having arrived.
  if (a->crowd < 0 || a->read.targetState != kTargetValid) return kUnknownDistance;
  return impl_->exactDistance(*a);
}

bool NavWorld::pathPending(AgentId id) const noexcept {
  const AgentSlot* a = impl_->get(id);
  return a && Impl::pending(*a);
}

bool NavWorld::hasPath(AgentId id) const noexcept {
  const AgentSlot* a = impl_->get(id);
  return a && a->hasDestination && a->crowd >= 0 && a->read.targetState == kTargetValid;
}

void NavWorld::update(float dt) {
  Impl& w = *impl_;
  // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
  if (!w.crowd || !(dt > 0.0f) || !std::isfinite(dt)) return;
  outpost_nav_update(dt);
  for (std::int32_t owner : w.crowdOwner) {
    if (owner < 0) continue;
    AgentSlot& a = w.agents[static_cast<std::size_t>(owner)];
    w.readBack(a);
    if (a.hasDestination && a.read.targetState == kTargetFailed) a.status = PathStatus::Invalid;
    a.arrived = false;
    // So large that it sets no limit; it stands unless a stopping distance applies below.
    a.brakeSpeed = 1e30f;
    if (a.hasDestination && a.read.targetState == kTargetValid) {
      const float left = a.read.cornerDistance;
      if (left != kUnknownDistance) {
        a.arrived = left <= std::max(a.params.stoppingDistance, kArrivedEpsilon);
        // The speed from which the agent can just brake to a halt at the stopping distance, v =
        // sqrt(2ad): acceleration 4, 3 left and a stopping distance of 1 give sqrt(2 * 4 * 2) = 4.
        // Inside the stopping distance it is 0.
        if (a.params.stoppingDistance > 0.0f)
          a.brakeSpeed = std::sqrt(2.0f * a.params.acceleration * std::max(0.0f, left - a.params.stoppingDistance));
      }
    }
    // Comes after `arrived` and brakeSpeed are renewed, and sends parameters only when the speed
    // changed by more than 0.001, which spares a call for agents walking steadily.
    if (std::fabs(w.effectiveSpeed(a) - a.appliedSpeed) > 1e-3f) w.applyParams(a);
  }
}

}  // namespace engine

// Recast builds the mesh (voxelise, erode by the agent radius, regions, polygons, height
// detail); Detour answers queries; DetourCrowd steers the agents. Path searches for new
// destinations are made here, synchronously within a per-update budget, instead of through the
// crowd's small path queue, so that a destination set in one frame is walked in the next.
#include "engine/nav/NavWorld.h"
#include "engine/nav/NavWorldCommon.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Limits the path buffer too: a search needing more polygons comes back cut short, and since it
// doesn't end in the destination's polygon it counts as partial.
constexpr int kMaxPath = 256;           // polygons in a path corridor
constexpr int kMaxStraight = 256;       // points of a straight path
constexpr int kQueryNodes = 4096;       // A* node pool of path searches
// 16,777,216 columns; build makes the cells coarser when a level would need more.
constexpr long kMaxCells = 4096L * 4096L;
// With cells of 0.3 m a tile is 19.2 m wide.
constexpr int kTileCells = 64;            // columns along a tile's side
constexpr unsigned kMaxBuildThreads = 8;
// Set by buildTile on walkable polygons and required by the query filter; a polygon with no flags
// is never matched.
constexpr unsigned short kWalkFlag = 1;
// Lets an agent with a stopping distance of 0 count as arrived, since the crowd seldom lands on
// the exact point.
constexpr float kArrivedEpsilon = 0.01f;
constexpr float kColumn = 0.01f;        // half width of the column under a point asked first

// Passes on Recast's errors only; its progress messages and warnings are dropped.
class RecastLog : public rcContext {
 public:
  RecastLog() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) log::error("navigation: " + std::string(msg, static_cast<std::size_t>(len)));
  }
};

// Owns the intermediate results of one tile, so that every early return in buildTile frees what
// was made so far. Null members are fine, as the Recast free functions accept them.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* poly = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(poly);
    rcFreePolyMeshDetail(detail);
  }
};

// Detour objects come from Detour's own allocator, so they must go back through its matching free
// functions rather than delete.
struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

using nav_detail::finite;
using nav_detail::kFirstCapacity;
using nav_detail::v3;
glm::vec3 gl(const float* f) { return {f[0], f[1], f[2]}; }
float dist(const float* a, const float* b) { return dtVdist(a, b); }

// The first polygon of a query that the point stands over within the tile's climb, with the
// height there, as findNearestPoly weighs them (an off-mesh link is never stood over).
struct FirstUnder : dtPolyQuery {
  const dtNavMeshQuery& query;
  const float* at;
  dtPolyRef ref = 0;
  float height = 0.0f;
  FirstUnder(const dtNavMeshQuery& q, const float* p) : query(q), at(p) {}
  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    // Detour hands the polygons over in batches and may call this several times; testing ref in
    // the loop makes the batches after a hit do nothing, which keeps the first match.
    for (int i = 0; i < count && !ref; ++i) {
      float h;
      // The height lookup fails when the point is not over the polygon seen from above, which
      // rules out neighbours that the column merely touches.
      if (polys[i]->getType() != DT_POLYTYPE_GROUND || dtStatusFailed(query.getPolyHeight(refs[i], at, &h))) continue;
      // With a climb of 0.4, a point 0.3 above the surface gives -0.1, which becomes 0 and is
      // accepted; a point 0.5 above gives 0.1 and is passed over.
      float d = dtAbs(at[1] - h) - tile->header->walkableClimb;
      d = d > 0 ? d * d : 0;
      if (d == 0) {
        ref = refs[i];
        height = h;
      }
    }
  }
};

// An agent as this back end keeps it: the shared core plus its search state. destinationRef is the
// polygon under the destination and means something only while hasDestination is set.
struct AgentSlot : nav_detail::AgentCore {
  dtPolyRef destinationRef = 0;
  bool pending = false;  // a path search is waiting for its turn
};

}  // namespace

struct NavWorld::Impl : nav_detail::WorldCommon<AgentSlot> {
  // The query and the crowd point into the mesh. Declared after it, they are destroyed before it;
  // clearMesh resets them in the same order.
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  dtQueryFilter filter;
  // Ids in the order the searches were asked for. Entries are not taken out when an agent is
  // disabled, reset or removed; runSearches skips those by looking up the id and its pending flag.
  std::vector<AgentId> pendingQueue;
  // Scratch buffers that each search overwrites. NavWorld::findPath and remainingDistance write
  // here although they are const, so such calls must not overlap on two threads.
  dtPolyRef path[kMaxPath];
  float straight[kMaxStraight * 3];
  float climb = 0.0f;  // the mesh's walkable climb: a point this far over a polygon is on it
  float rise = 0.0f;   // how far the detail mesh may stand above or below its polygon's bounds

  Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
  }

  // Null while the agent is outside the crowd, that is when it is disabled, there is no mesh, or
  // none was near it.
  const dtCrowdAgent* agentOf(const AgentSlot& a) const { return a.crowd >= 0 ? crowd->getAgent(a.crowd) : nullptr; }
  dtCrowdAgent* editable(const AgentSlot& a) { return a.crowd >= 0 ? crowd->getEditableAgent(a.crowd) : nullptr; }

  // Detour's nearest polygon within the box costs a closest-point test for every polygon the
  // box meets, while most points asked about stand on the mesh: Detour counts a polygon the
  // point is over, within the mesh's climb, at no distance and keeps the first such it meets.
  // Every such polygon meets the thin column through the point (its bounds are at most the
  // detail mesh's rise from its surface), met there in the same order, so the first one under
  // the point in the column is the whole box's answer. Only without one is the box asked.
  bool nearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef& ref, glm::vec3& out) const {
    if (!query || !finite(p)) return false;
    float pt[3];
    ref = 0;
    const glm::vec3 column(kColumn, climb + rise, kColumn);
    // The shortcut holds only if the column fits inside the box asked for; otherwise it could
    // return a polygon the box excludes. With climb 0.4 and rise 0.2 the column reaches 0.6 up and
    // down, so a box of half height 0.4 goes straight to the full query.
    if (settings.columnFirst && glm::all(glm::greaterThanEqual(halfExtents, column))) {
      FirstUnder under(*query, v3(p));
      query->queryPolygons(v3(p), v3(column), &filter, &under);
      if (under.ref) {
        ref = under.ref;
        // The point is over the polygon, so x and z stay as they were and only the height changes.
        out = {p.x, under.height, p.z};
        return true;
      }
    }
    // Detour reports success with a zero reference when the box holds no polygon, so both have to
    // be checked.
    if (dtStatusFailed(query->findNearestPoly(v3(p), v3(halfExtents), &filter, &ref, pt)) || !ref) return false;
    out = gl(pt);
    return true;
  }
  // Translates an agent's settings into the crowd's. The ranges grow with the radius: 0.5 m gives
  // 4 m for looking at neighbours and walls and 15 m for shortening the path.
  dtCrowdAgentParams crowdParams(const AgentSlot& a) const {
    dtCrowdAgentParams p{};
    p.radius = a.params.radius;
    p.height = a.params.height;
    p.maxAcceleration = a.params.acceleration;
    p.maxSpeed = effectiveSpeed(a);
    p.collisionQueryRange = a.params.radius * 8.0f;
    p.pathOptimizationRange = a.params.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // A standing agent has nothing to steer; the crowd still pushes it aside when bumped.
    if (a.params.avoidance != Avoidance::None && p.maxSpeed > 0.0f) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Avoidance counts from None = 0 but the crowd's quality table starts at Low, so Low maps to 0
    // and High to 3. None is clamped to 0 as well, which has no effect because its avoidance flag
    // is not set.
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::max(0, static_cast<int>(a.params.avoidance) - 1));
    p.queryFilterType = 0;
    return p;
  }

  void applyParams(AgentSlot& a) {
    if (a.crowd < 0) return;
    const dtCrowdAgentParams p = crowdParams(a);
    crowd->updateAgentParameters(a.crowd, &p);
    // Remembered so that update can tell whether the wanted speed has moved away from what the
    // crowd was told.
    a.appliedSpeed = p.maxSpeed;
  }

  // Replaces the crowd with an empty one of cap places. On failure there is no crowd and capacity
  // is 0, so callers have to test crowd afterwards. Agents of an earlier crowd are not carried
  // over here; grow does that.
  void makeCrowd(int cap) {
    crowd.reset(dtAllocCrowd());
    if (!crowd->init(cap, settings.maxAgentRadius, mesh.get())) {
      log::error("navigation: the crowd could not be made for " + std::to_string(cap) + " agents");
      crowd.reset();
      capacity = 0;
      crowdOwner.clear();
      return;
    }
    capacity = cap;
    // Maps a crowd index back to the agent's slot, with -1 for a free place. It must mirror
    // AgentSlot::crowd: place, takeOut and grow change both together.
    crowdOwner.assign(static_cast<std::size_t>(cap), -1);
    // The four steering qualities, cheapest first (sampling grids of about 11, 22, 45, 66).
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
      // Starts from the values the crowd set up in init, so the fields not assigned below keep
      // Detour's defaults.
      dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
      p.velBias = 0.5f;
      p.adaptiveDivs = divs[i];
      p.adaptiveRings = rings[i];
      p.adaptiveDepth = depth[i];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
    *crowd->getEditableFilter(0) = filter;
  }

  // Puts an enabled agent into the crowd where it stands; false when no mesh is near it.
  bool place(std::uint32_t index) {
    AgentSlot& a = agents[index];
    // Having these checks here lets build call place for every used slot: disabled agents and
    // those already in the crowd are simply left alone.
    if (!crowd || a.crowd >= 0 || !a.enabled) return false;
    dtPolyRef ref;
    glm::vec3 at;
    if (!nearest(a.position, placementExtents(a.params), ref, at)) {
      nav_detail::warnOffMesh(a);
      return false;
    }
    const dtCrowdAgentParams p = crowdParams(a);
    int idx = crowd->addAgent(v3(at), &p);
    // The crowd has a fixed size, so a full one is replaced by a larger one and the agent is tried
    // once more. grow can fail and leave no crowd, hence the second test of the pointer.
    if (idx < 0 && capacity < settings.maxAgents) {
      grow();
      idx = crowd ? crowd->addAgent(v3(at), &p) : -1;
    }
    if (idx < 0) {
      log::error("navigation: the crowd is full (" + std::to_string(capacity) + " agents); an agent stays out");
      return false;
    }
    a.crowd = idx;
    a.appliedSpeed = p.maxSpeed;
    // From here on the agent stands at the mesh point that was found, which can differ from the
    // position asked for.
    a.position = at;
    a.offMeshLogged = false;
    crowdOwner[static_cast<std::size_t>(idx)] = static_cast<std::int32_t>(index);
    // A destination outlives time spent outside the crowd, but the corridor does not, so the path
    // has to be searched again from the new place.
    if (a.hasDestination) queueSearch(index);
    return true;
  }

  void takeOut(AgentSlot& a) {
    if (a.crowd < 0) return;
    // Saved before the crowd forgets the agent, so that position() still answers and a later place
    // starts from here. The destination is left set on purpose: place queues a new search for it.
    a.position = gl(crowd->getAgent(a.crowd)->npos);
    crowd->removeAgent(a.crowd);
    crowdOwner[static_cast<std::size_t>(a.crowd)] = -1;
    a.crowd = -1;
  }

  // A bigger crowd, the agents carried over with their paths and speeds.
  void grow() {
    // Doubles the size within the limit: from 400 places with maxAgents at 600, the new crowd gets
    // 600.
    const int cap = std::min(settings.maxAgents, std::max(kFirstCapacity, capacity * 2));
    // The old crowd has to live until the end of the function, since the loop copies from its
    // agents. The owner list is moved out too, because makeCrowd fills a fresh one.
    std::unique_ptr<dtCrowd, CrowdDeleter> old = std::move(crowd);
    const std::vector<std::int32_t> owners = std::move(crowdOwner);
    makeCrowd(cap);
    if (!crowd) return;
    for (std::size_t i = 0; i < owners.size(); ++i) {
      if (owners[i] < 0) continue;
      AgentSlot& a = agents[static_cast<std::size_t>(owners[i])];
      const dtCrowdAgent* from = old->getAgent(static_cast<int>(i));
      const dtCrowdAgentParams p = crowdParams(a);
      const int idx = crowd->addAgent(from->npos, &p);
      // An agent can get another index than before, as the new crowd fills its places from the
      // front while the old one may have gaps. Both directions of the mapping are therefore
      // written anew.
      a.crowd = idx;
      crowdOwner[static_cast<std::size_t>(idx)] = owners[i];
      dtCrowdAgent* to = crowd->getEditableAgent(idx);
      dtVcopy(to->vel, from->vel);
      // A corridor that is still good is copied, which saves a search for each walking agent. The
      // others with a destination go to the queue.
      if (from->targetState == DT_CROWDAGENT_TARGET_VALID && from->corridor.getPathCount() > 0) {
        to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(), from->corridor.getPathCount());
        to->partial = from->partial;
        to->targetRef = from->targetRef;
        dtVcopy(to->targetPos, from->targetPos);
        to->targetState = DT_CROWDAGENT_TARGET_VALID;
        to->targetReplan = false;
        to->targetReplanTime = from->targetReplanTime;
        // Path requests belong to the old crowd's queue, so no handle may be carried over.
        to->targetPathqRef = DT_PATHQ_INVALID;
      } else if (a.hasDestination) {
        queueSearch(static_cast<std::uint32_t>(owners[i]));
      }
    }
  }

  void queueSearch(std::uint32_t index) {
    AgentSlot& a = agents[index];
    // One live entry per agent is enough: search reads the destination when it runs, so a
    // destination changed while waiting is picked up without losing the place in the queue.
    if (a.pending) return;
    a.pending = true;
    pendingQueue.push_back(idOf(index));
  }

  // The path to the agent's destination, handed to the crowd as its corridor.
  void search(AgentSlot& a) {
    a.pending = false;
    dtCrowdAgent* ag = editable(a);
    if (!ag || !a.hasDestination) return;
    // The search starts from the polygon the corridor has the agent on, not from a new
    // nearest-polygon query; 0 means the agent has no polygon to start from.
    const dtPolyRef start = ag->corridor.getFirstPoly();
    int n = 0;
    if (!start || dtStatusFailed(query->findPath(start, a.destinationRef, ag->npos, v3(a.destination), &filter, path,
                                                 &n, kMaxPath)) ||
        n == 0) {
      // The crowd's target is cleared so that the agent doesn't go on along its old path.
      // hasDestination stays set, so remainingDistance answers kUnknownDistance rather than 0.
      a.status = PathStatus::Invalid;
      crowd->resetMoveTarget(a.crowd);
      return;
    }
    float target[3];
    dtVcopy(target, v3(a.destination));
    // When the destination can't be reached, Detour returns the path to the closest polygon it
    // found. The agent then heads for the point of that last polygon nearest to the destination.
    const bool partial = path[n - 1] != a.destinationRef;
    if (partial) query->closestPointOnPoly(path[n - 1], v3(a.destination), target, nullptr);
    ag->corridor.setCorridor(target, path, n);
    // Forces the crowd to collect the nearby walls again for the new corridor.
    ag->boundary.reset();
    ag->partial = partial;
    ag->targetRef = path[n - 1];
    dtVcopy(ag->targetPos, target);
    // Leaves the agent as if the crowd's own search had just finished; with a valid target and no
    // replan asked for, the crowd follows this corridor instead of starting a search itself.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    a.status = partial ? PathStatus::Partial : PathStatus::Complete;
  }

  void runSearches() {
    // At least one search runs per update, whatever the setting, so the queue keeps moving. With a
    // budget of 2, five waiting agents take three updates.
    int budget = std::max(1, settings.pathSearchesPerUpdate);
    std::size_t done = 0;
    for (; done < pendingQueue.size() && budget > 0; ++done) {
      AgentSlot* a = get(pendingQueue[done]);
      // Stale entries cost no budget. They come from agents removed, reset or disabled since, or
      // from an agent queued again whose earlier entry was already served.
      if (!a || !a->pending) continue;
      if (a->crowd < 0) {
        // Clearing the flag matters: place could not queue the agent again while it was still
        // marked as pending.
        a->pending = false;
        continue;
      }
      search(*a);
      --budget;
    }
    // Only the entries looked at are dropped; the rest keep their order and come first next time.
    pendingQueue.erase(pendingQueue.begin(), pendingQueue.begin() + static_cast<std::ptrdiff_t>(done));
  }

  // Path length to the destination from the crowd's corners; infinity when the destination is
  // farther than the corners reach.
  static float cornerDistance(const dtCrowdAgent& ag) {
    // With no corners known, the straight line to the target is used.
    if (ag.ncorners == 0) return dist(ag.npos, ag.targetPos);
    // The crowd keeps only the next few corners. Unless the last one is marked as the end of the
    // path, their sum would fall short of the real distance.
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return kUnknownDistance;
    float d = dist(ag.npos, &ag.cornerVerts[0]);
    for (int i = 1; i < ag.ncorners; ++i) d += dist(&ag.cornerVerts[(i - 1) * 3], &ag.cornerVerts[i * 3]);
    return d;
  }

  // Uses the cheap corner sum when it reaches the destination, and otherwise lays a straight path
  // through the whole corridor and adds up its pieces. update uses cornerDistance alone, to avoid
  // this cost for each agent in every step.
  float exactDistance(const dtCrowdAgent& ag) {
    const float corners = cornerDistance(ag);
    if (corners != kUnknownDistance) return corners;
    int n = 0;
    if (dtStatusFailed(query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                               ag.corridor.getPathCount(), straight, nullptr, nullptr, &n,
                                               kMaxStraight)) ||
        n == 0)
      return kUnknownDistance;
    float d = dist(ag.npos, straight);
    for (int i = 1; i < n; ++i) d += dist(&straight[(i - 1) * 3], &straight[i * 3]);
    return d;
  }
};

NavWorld::NavWorld(const NavWorldSettings& settings) : impl_(std::make_unique<Impl>()) {
  // There is no mesh until build succeeds. Agents may be added before that; they wait outside the
  // crowd and build places them.
  impl_->settings = nav_detail::sanitized(settings);
}

NavWorld::~NavWorld() = default;

namespace {

// Fills the columns of the heightfield that a solid box stands in; the top of each column is
// walkable when the box's uppermost face is flat enough.
void rasterizeBox(rcContext& ctx, rcHeightfield& hf, const SolidBox& box, float maxSlope, int mergeThreshold) {
  const glm::mat3 r = glm::mat3_cast(box.rotation);
  const glm::mat3 toLocal = glm::transpose(r);
  glm::vec3 extent(0.0f);
  float topUp = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // The columns of r are the box's axes in the world, so this sums up the half size of the
    // upright box around it. A box with half sizes of 1, turned 45 degrees about y, reaches 1.41
    // along x and z.
    extent += glm::abs(r[i]) * box.halfExtents[i];
    // The axis closest to vertical belongs to the uppermost face, and its y is the cosine of that
    // face's slope. A box tilted by 30 degrees gives 0.87, above the 0.71 of a 45 degree limit, so
    // its top is walkable.
    topUp = std::max(topUp, std::fabs(r[i].y));
  }
  const unsigned char area = topUp > std::cos(glm::radians(maxSlope)) ? RC_WALKABLE_AREA : RC_NULL_AREA;
  const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
  // Cell ranges are cut to this tile's grid; for a box wholly outside it the first index exceeds
  // the last and the loops don't run.
  const int x0 = std::max(0, static_cast<int>(std::floor((box.center.x - extent.x - hf.bmin[0]) * ics)));
  const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.center.x + extent.x - hf.bmin[0]) * ics)));
  const int z0 = std::max(0, static_cast<int>(std::floor((box.center.z - extent.z - hf.bmin[2]) * ics)));
  const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.center.z + extent.z - hf.bmin[2]) * ics)));
  // World up in the box's own axes. It has length 1 and the lines below start at world height 0,
  // so tmin and tmax come out directly as world heights.
  const glm::vec3 d = toLocal * glm::vec3(0, 1, 0);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      // The vertical line through the cell's centre, clipped by the box's slabs.
      const glm::vec3 p(hf.bmin[0] + (x + 0.5f) * hf.cs, 0.0f, hf.bmin[2] + (z + 0.5f) * hf.cs);
      const glm::vec3 o = toLocal * (p - box.center);
      float tmin = -1e30f, tmax = 1e30f;
      bool inside = true;
      for (int i = 0; i < 3 && inside; ++i) {
        // The line runs parallel to this pair of faces: it is between them all the way or misses
        // the box, and dividing by d would blow up.
        if (std::fabs(d[i]) < 1e-6f) {
          inside = std::fabs(o[i]) <= box.halfExtents[i];
          continue;
        }
        float t1 = (-box.halfExtents[i] - o[i]) / d[i], t2 = (box.halfExtents[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        inside = tmin <= tmax;
      }
      if (!inside) continue;
      // Rounded outwards to whole cells and at least one cell thick, so thin boxes don't vanish.
      // With cells of 0.1 above the grid's floor, a box from 0.25 to 0.52 fills 2 to 6.
      const int smin = std::clamp(static_cast<int>(std::floor((tmin - hf.bmin[1]) * ich)), 0, RC_SPAN_MAX_HEIGHT - 1);
      const int smax = std::clamp(static_cast<int>(std::ceil((tmax - hf.bmin[1]) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
      rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                mergeThreshold);
    }
}

}  // namespace

namespace {

// One tile of the mesh: Recast's pipeline on the tile's columns plus a border, so that tiles
// meet edge to edge.
struct TileJob {
  // The inputs are shared by all jobs and only read while the threads run; the results from data
  // on are written by the one thread that took the job.
  const rcConfig* cfg;
  const float* verts;
  int nv;
  const int* tris;
  const unsigned char* areas;
  int nt;
  std::span<const SolidBox> boxes;
  int tx, tz;
  // Allocated by Detour and owned by the job until the mesh takes the tile over. Null with failed
  // unset means an empty tile, which is no error.
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
  bool failed = false;
};

void buildTile(TileJob& job) {
  // A copy, as each tile needs its own bounds while other threads read the shared one.
  rcConfig cfg = *job.cfg;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  // Only x and z are narrowed: with tiles of 19.2 m, tile 2 starts 38.4 m from the level's edge.
  // The vertical range stays that of the whole level, so heights match between tiles.
  cfg.bmin[0] = job.cfg->bmin[0] + job.tx * tileWorld;
  cfg.bmin[2] = job.cfg->bmin[2] + job.tz * tileWorld;
  cfg.bmax[0] = cfg.bmin[0] + tileWorld;
  cfg.bmax[2] = cfg.bmin[2] + tileWorld;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] -= pad;
  cfg.bmin[2] -= pad;
  cfg.bmax[0] += pad;
  cfg.bmax[2] += pad;
  // The border is added on both sides: a border of 5 cells makes a 64-cell tile 74 wide. It gives
  // the steps below the surroundings of the tile and is not part of the finished polygons.
  cfg.width = cfg.tileSize + 2 * cfg.borderSize;
  cfg.height = cfg.width;

  RecastLog ctx;
  RecastParts parts;
  parts.solid = rcAllocHeightfield();
  // Set ahead of the steps so that a plain return means failure. It is cleared just before the
  // returns that mean an empty tile, then set again.
  job.failed = true;
  if (!parts.solid || !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return;
  // Each tile gets all the level's triangles; Recast skips those outside the tile's bounds. A
  // level made of boxes alone has none.
  if (job.nt > 0 && !rcRasterizeTriangles(&ctx, job.verts, job.nv, job.tris, job.areas, job.nt, *parts.solid, cfg.walkableClimb))
    return;
  for (const SolidBox& b : job.boxes) rasterizeBox(ctx, *parts.solid, b, cfg.walkableSlopeAngle, cfg.walkableClimb);
  // The order matters: the first filter can mark low obstacles as walkable, while the next two
  // only take that mark away, from ledges and from places too low to stand in.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);
  parts.chf = rcAllocCompactHeightfield();
  if (!parts.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.chf))
    return;
  // The largest intermediate is no longer needed and several tiles are built at once, so it is
  // freed early. The pointer is cleared because RecastParts would free it again.
  rcFreeHeightField(parts.solid);
  parts.solid = nullptr;
  job.failed = false;
  if (parts.chf->spanCount == 0) return;  // nothing here: an empty tile
  job.failed = true;
  // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
  // its body clear of walls and edges.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.chf)) return;
  // Monotone regions need no distance field: the fastest partition, good enough for open levels.
  if (!rcBuildRegionsMonotone(&ctx, *parts.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return;
  parts.contours = rcAllocContourSet();
  if (!parts.contours || !rcBuildContours(&ctx, *parts.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.contours))
    return;
  job.failed = false;
  if (parts.contours->nconts == 0) return;
  job.failed = true;
  parts.poly = rcAllocPolyMesh();
  if (!parts.poly || !rcBuildPolyMesh(&ctx, *parts.contours, cfg.maxVertsPerPoly, *parts.poly)) return;
  parts.detail = rcAllocPolyMeshDetail();
  if (!parts.detail ||
      !rcBuildPolyMeshDetail(&ctx, *parts.poly, *parts.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *parts.detail))
    return;
  job.failed = false;
  if (parts.poly->npolys == 0) return;
  // Recast leaves the flags to the caller, and Detour's filter tests flags, not areas; without
  // this step no query would find a polygon.
  for (int i = 0; i < parts.poly->npolys; ++i)
    parts.poly->flags[i] = parts.poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = parts.poly->verts;
  params.vertCount = parts.poly->nverts;
  params.polys = parts.poly->polys;
  params.polyAreas = parts.poly->areas;
  params.polyFlags = parts.poly->flags;
  params.polyCount = parts.poly->npolys;
  params.nvp = parts.poly->nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  // Back from whole cells to metres. These are the rounded values: a climb of 0.45 with cells of
  // 0.1 became 4 cells and is stored as 0.4.
  params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  params.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  params.tileX = job.tx;
  // Detour calls the second tile axis y, though it runs along the world's z.
  params.tileY = job.tz;
  params.tileLayer = 0;
  dtVcopy(params.bmin, parts.poly->bmin);
  dtVcopy(params.bmax, parts.poly->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &job.data, &job.size)) {
    log::error("navigation: a tile of the navigation mesh could not be made (too many vertices?)");
    job.failed = true;
    return;
  }
  job.polys = parts.poly->npolys;
}

}  // namespace

// Replaces the mesh, and returns false with no mesh left when the level is refused or a step
// fails; the old mesh is gone by then. Agents survive either way and are placed again only on
// success.
bool NavWorld::build(const LevelGeometry& level, const NavMeshSettings& s) {
  const std::span<const glm::vec3> vertices = level.triangles.vertices;
  const std::span<const std::uint32_t> indices = level.triangles.indices;
  Impl& w = *impl_;
  clearMesh();  // agents step off the old mesh; they are put on the new one where they stand

  if (!nav_detail::checkLevel(level)) return false;

  // Recast reads the vertices as packed floats, three to a point. An empty list has no first
  // element to point at, hence the null.
  const float* verts = vertices.empty() ? nullptr : &vertices[0].x;
  const int nv = static_cast<int>(vertices.size());
  const int nt = static_cast<int>(indices.size() / 3);
  static_assert(sizeof(std::uint32_t) == sizeof(int));
  const int* tris = reinterpret_cast<const int*>(indices.data());

  rcConfig cfg{};
  cfg.cs = s.cellSize > 0.0f ? s.cellSize : 0.3f;
  cfg.ch = s.cellHeight > 0.0f ? s.cellHeight : 0.1f;
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const glm::vec3& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Boxes are not among the vertices, so their extents have to widen the bounds separately, or
  // they would be cut off at the edge of the grid.
  for (const SolidBox& b : level.boxes) {
    const glm::mat3 r = glm::mat3_cast(b.rotation);
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i) e += glm::abs(r[i]) * b.halfExtents[i];
    lo = glm::min(lo, b.center - e);
    hi = glm::max(hi, b.center + e);
  }
  // Room above the highest surface for the agents' clearance.
  hi.y += s.agentHeight;
  dtVcopy(cfg.bmin, v3(lo));
  dtVcopy(cfg.bmax, v3(hi));
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (static_cast<long>(cfg.width) * cfg.height > kMaxCells) {
    // The cell count falls with the square of the cell size. For 8192 by 4096 cells of 0.3 m,
    // twice the limit, the size becomes 0.3 * 1.414 * 1.01, about 0.43 m; the extra hundredth
    // leaves room for rounding.
    const float coarser = cfg.cs * std::sqrt(static_cast<float>(cfg.width) * cfg.height / kMaxCells) * 1.01f;
    log::warning("navigation: the level is large for cells of " + std::to_string(cfg.cs) + " m; using " +
                 std::to_string(coarser) + " m");
    cfg.cs = coarser;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  }
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the mesh never promises more than the
  // agent can do. With cells 0.1 high and 0.3 wide, 1.85 m of height becomes 19 cells, a climb of
  // 0.45 m 4, and a radius of 0.5 m 2. The cell size must be final before this point.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // A length turned into an area: 2 m with cells of 0.3 m is 6 cells, so regions under 36 cells
  // are dropped.
  const int regionCells = static_cast<int>(s.minRegionSize / cfg.cs);
  cfg.minRegionArea = regionCells * regionCells;
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.tileSize = kTileCells;
  // Wide enough for erosion to see walls just past the tile's edge, with a few cells to spare, so
  // neighbouring tiles agree on their shared side.
  cfg.borderSize = cfg.walkableRadius + 3;
  // Rounded up so that a partly filled last tile is kept: 130 cells need 3 tiles of 64.
  const int tilesX = std::max(1, (cfg.width + cfg.tileSize - 1) / cfg.tileSize);
  const int tilesZ = std::max(1, (cfg.height + cfg.tileSize - 1) / cfg.tileSize);

  // Starts as not walkable; Recast only sets the triangles that are flat enough. Done once before
  // the threads start, as all tiles read it.
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
  {
    RecastLog ctx;
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
  }
  std::vector<TileJob> jobs;
  jobs.reserve(static_cast<std::size_t>(tilesX * tilesZ));
  for (int tz = 0; tz < tilesZ; ++tz)
    for (int tx = 0; tx < tilesX; ++tx)
      jobs.push_back({&cfg, verts, nv, tris, areas.data(), nt, level.boxes, tx, tz});
  // Tiles are independent, so the build spreads over the cores; the mesh is the same whichever
  // thread makes which tile.
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    // The atomic counter gives each index to exactly one worker, so jobs need no lock.
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) buildTile(jobs[i]);
  };
  // hardware_concurrency may answer 0, hence the lower bound. The calling thread works too, so 8
  // cores mean 7 helpers, and 3 tiles need no more than 2.
  const unsigned cores = std::max(1u, std::min(kMaxBuildThreads, std::thread::hardware_concurrency()));
  const std::size_t helpers = std::min<std::size_t>(cores - 1, jobs.size() > 1 ? jobs.size() - 1 : 0);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(worker);
  worker();
  // Every thread must have finished before the results are read or the locals they refer to go
  // away.
  for (std::thread& t : threads) t.join();

  // Needed on each way out until the tiles are handed to the mesh; empty jobs hold null, which
  // dtFree accepts.
  auto freeAll = [&] {
    for (TileJob& j : jobs) dtFree(j.data);
  };
  // One failed tile drops the whole mesh, rather than leaving a hole the agents would walk around.
  for (const TileJob& j : jobs)
    if (j.failed) {
      freeAll();
      log::error("navigation: the navigation mesh could not be built");
      return false;
    }
  int polygons = 0;
  for (const TileJob& j : jobs) polygons += j.polys;
  if (polygons == 0) {
    freeAll();
    log::error("navigation: the level has no walkable area for the agents; no navigation mesh");
    return false;
  }

  int maxPolys = 1;
  for (const TileJob& j : jobs) maxPolys = std::max(maxPolys, j.polys);
  // A polygon reference packs tile and polygon numbers into bits. 30 tiles round up to 32 and take
  // 5 bits; at most 200 polygons in a tile round up to 256 and take 8.
  const int tileBits = std::max(1, static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(tilesX * tilesZ)))));
  const int polyBits = std::max(1, static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned>(maxPolys)))));
  if (tileBits + polyBits > 22) {  // Detour's 32-bit polygon references keep 10 bits of salt
    freeAll();
    log::error("navigation: the level is too large for the navigation mesh (" + std::to_string(tilesX * tilesZ) +
               " tiles); no navigation mesh");
    return false;
  }
  dtNavMeshParams np{};
  // The origin and tile size must match those the jobs used, because Detour works out from them
  // which tile a point lies in.
  dtVcopy(np.orig, cfg.bmin);
  np.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  np.tileHeight = np.tileWidth;
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << polyBits;
  w.mesh.reset(dtAllocNavMesh());
  if (dtStatusFailed(w.mesh->init(&np))) {
    freeAll();
    w.mesh.reset();
    log::error("navigation: the navigation mesh could not be set up");
    return false;
  }
  for (TileJob& j : jobs) {
    if (!j.data) continue;
    // With this flag the mesh owns the data once the tile is added; a refused tile is still ours
    // and is freed here. From here on freeAll is no longer needed.
    if (dtStatusFailed(w.mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(j.data);
    j.data = nullptr;
  }
  w.query.reset(dtAllocNavMeshQuery());
  if (dtStatusFailed(w.query->init(w.mesh.get(), kQueryNodes))) {
    w.query.reset();
    w.mesh.reset();
    log::error("navigation: the navigation query could not be set up");
    return false;
  }
  w.polygons = polygons;
  // The same rounded climb the tiles carry, which nearest relies on for the height of its column.
  w.climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  w.rise = 2.0f * cfg.ch;

  w.makeCrowd(w.firstCapacity());
  // Places agents added before the mesh existed as well as those clearMesh took off the old one.
  for (std::uint32_t i = 0; i < w.agents.size(); ++i)
    if (w.agents[i].used) w.place(i);
  return true;
}

void NavWorld::clearMesh() {
  Impl& w = *impl_;
  ++meshChanges_;
  // Has to come before the crowd is dropped, as takeOut reads each agent's last position from it.
  for (AgentSlot& a : w.agents)
    if (a.used) w.takeOut(a);
  w.crowd.reset();
  w.query.reset();
  w.mesh.reset();
  w.capacity = 0;
  w.polygons = 0;
  w.crowdOwner.clear();
}

bool NavWorld::hasMesh() const noexcept { return impl_->mesh != nullptr; }
int NavWorld::polygonCount() const noexcept { return impl_->polygons; }
int NavWorld::crowdCapacity() const noexcept { return impl_->capacity; }

std::optional<glm::vec3> NavWorld::nearestPoint(const glm::vec3& position, float maxDistance) const {
  dtPolyRef ref;
  glm::vec3 out;
  const float r = std::max(0.0f, maxDistance);
  if (!impl_->nearest(position, {r, 2.0f * r, r}, ref, out)) return std::nullopt;
  const glm::vec3 d = out - position;
  // The query searches a box, so points in its corners are too far: with a distance of 1, an
  // offset of 0.9 in both x and z gives 1.62 and is refused. Height is not part of this test; the
  // box allows twice the distance up and down.
  if (d.x * d.x + d.z * d.z > r * r) return std::nullopt;
  return out;
}

PathStatus NavWorld::findPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                              float searchRadius) const {
  // Cleared first, so a failed search leaves no corners from an earlier call.
  corners.clear();
  Impl& w = *impl_;
  const float r = std::max(0.1f, searchRadius);
  dtPolyRef startRef, endRef;
  glm::vec3 start, end;
  if (!w.nearest(from, {r, 2.0f * r, r}, startRef, start) || !w.nearest(to, {r, 2.0f * r, r}, endRef, end))
    return PathStatus::Invalid;
  int n = 0;
  if (dtStatusFailed(w.query->findPath(startRef, endRef, v3(start), v3(end), &w.filter, w.path, &n, kMaxPath)) || n == 0)
    return PathStatus::Invalid;
  const bool partial = w.path[n - 1] != endRef;
  // The corners must end where the path does, so the end moves to the nearest point of the last
  // polygon reached.
  if (partial) w.query->closestPointOnPoly(w.path[n - 1], v3(to), &end.x, nullptr);
  int count = 0;
  if (dtStatusFailed(w.query->findStraightPath(v3(start), v3(end), w.path, n, w.straight, nullptr, nullptr, &count,
                                               kMaxStraight)))
    return PathStatus::Invalid;
  for (int i = 0; i < count; ++i) corners.push_back(gl(&w.straight[i * 3]));
  return partial ? PathStatus::Partial : PathStatus::Complete;
}

AgentId NavWorld::addAgent(const glm::vec3& position, const AgentParams& params) {
  Impl& w = *impl_;
  AgentSlot a;
  a.params = params;
  a.position = finite(position) ? position : glm::vec3(0.0f);
  const std::uint32_t index = w.agents.add(a);
  // The result is not needed: an agent with no mesh near it still gets an id and waits outside the
  // crowd.
  w.place(index);
  return w.idOf(index);
}

void NavWorld::removeAgent(AgentId id) {
  AgentSlot* a = impl_->get(id);
  if (!a) return;
  // Leaves the crowd first, so that no crowd place still names the slot once it is given up.
  impl_->takeOut(*a);
  impl_->agents.remove(id);
}

nav_detail::AgentCore* NavWorld::core(AgentId id) noexcept { return impl_->get(id); }
const nav_detail::AgentCore* NavWorld::core(AgentId id) const noexcept { return impl_->get(id); }
// The cast holds because every slot in Impl is an AgentSlot; core returns the same objects as
// their shared base.
void NavWorld::reapply(nav_detail::AgentCore& a) { impl_->applyParams(static_cast<AgentSlot&>(a)); }

std::size_t NavWorld::agentCount() const noexcept { return impl_->agents.live(); }

void NavWorld::setEnabled(AgentId id, bool enabled) {
  AgentSlot* a = impl_->get(id);
  if (!a || a->enabled == enabled) return;
  a->enabled = enabled;
  if (enabled) {
    impl_->place(id.index);
  } else {
    impl_->takeOut(*a);
    // Its queue entry stays behind and is skipped. Enabling again queues a new search if there is
    // a destination.
    a->pending = false;
  }
}

bool NavWorld::setDestination(AgentId id, const glm::vec3& destination) {
  Impl& w = *impl_;
  AgentSlot* a = w.get(id);
  if (!a || a->crowd < 0 || !finite(destination)) return false;
  // Compares with the point as it was asked for, not the one moved onto the mesh, so repeating a
  // destination each frame costs no search.
  if (a->hasDestination && a->requested == destination) return true;
  dtPolyRef ref;
  glm::vec3 at;
  // The search box grows with big agents: a radius of 0.5 m looks 2 m around, a radius of 1.5 m
  // looks 3 m. Nothing has been changed yet if it finds no polygon, so the old path goes on.
  const float r = std::max(2.0f, 2.0f * a->params.radius);
  if (!w.nearest(destination, {r, std::max(4.0f, 2.0f * a->params.height), r}, ref, at)) return false;
  a->requested = destination;
  a->destination = at;
  a->destinationRef = ref;
  a->hasDestination = true;
  a->arrived = false;

  // A destination that moved a little (a chased player) slides along the mesh from the old one.
  dtCrowdAgent* ag = w.editable(*a);
  if (!a->pending && a->status == PathStatus::Complete && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag->corridor.moveTargetPosition(v3(at), w.query.get(), &w.filter)) {
    // Sliding stops at walls, so the corridor's end is checked: within 1 cm horizontally (1e-4 is
    // its square), near in height and on the same polygon. Otherwise the queued search replaces
    // the corridor.
    const float* t = ag->corridor.getTarget();
    const float dx = t[0] - at.x, dz = t[2] - at.z;
    if (dx * dx + dz * dz < 1e-4f && std::fabs(t[1] - at.y) < a->params.height &&
        ag->corridor.getLastPoly() == ref) {
      ag->targetRef = ref;
      dtVcopy(ag->targetPos, t);
      w.applyParams(*a);
      return true;
    }
  }
  w.queueSearch(id.index);
  w.applyParams(*a);
  return true;
}

void NavWorld::resetPath(AgentId id) {
  AgentSlot* a = impl_->get(id);
  if (!a) return;
  a->hasDestination = false;
  a->pending = false;
  a->arrived = false;
  a->status = PathStatus::None;
  if (a->crowd >= 0) impl_->crowd->resetMoveTarget(a->crowd);
}

void NavWorld::setParams(AgentId id, const AgentParams& params) {
  AgentSlot* a = impl_->get(id);
  if (!a) return;
  // The radius limit is the one the crowd was made for, which is why the settings pass through
  // here before they are applied.
  a->params = nav_detail::clampedParams(params, a->params, impl_->settings.maxAgentRadius);
  impl_->applyParams(*a);
}

glm::vec3 NavWorld::position(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  if (!a) return glm::vec3(0.0f);
  const dtCrowdAgent* ag = impl_->agentOf(*a);
  // In the crowd the live position counts; a.position is only brought up to date when the agent is
  // placed or taken out.
  return ag ? gl(ag->npos) : a->position;
}

glm::vec3 NavWorld::velocity(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  const dtCrowdAgent* ag = a ? impl_->agentOf(*a) : nullptr;
  return ag ? gl(ag->vel) : glm::vec3(0.0f);
}

NavWorld::Motion NavWorld::motion(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  if (!a || a->crowd < 0) return {};
  const dtCrowdAgent* ag = impl_->agentOf(*a);
  if (!ag) return {true, a->position, glm::vec3(0.0f)};
  return {true, gl(ag->npos), gl(ag->vel)};
}

void NavWorld::setPosition(AgentId id, const glm::vec3& position) {
  Impl& w = *impl_;
  AgentSlot* a = w.get(id);
  if (!a || !finite(position)) return;
  dtCrowdAgent* ag = w.editable(*a);
  if (!ag) {
    a->position = position;
    // An enabled agent that found no mesh earlier gets another try each time it is moved.
    if (a->enabled && w.crowd) w.place(id.index);
    return;
  }
  if (gl(ag->npos) == position) return;
  // Moves along the surface and keeps the path. Walls can stop it short, so the agent takes the
  // corridor's position, not the one asked for.
  if (ag->corridor.getFirstPoly() && ag->corridor.movePosition(v3(position), w.query.get(), &w.filter)) {
    dtVcopy(ag->npos, ag->corridor.getPos());
    return;
  }
  // The last resort, since it drops the destination and the path.
  warp(id, position);
}

bool NavWorld::warp(AgentId id, const glm::vec3& position) {
  Impl& w = *impl_;
  AgentSlot* a = w.get(id);
  if (!a || !finite(position)) return false;
  w.takeOut(*a);
  // Must follow takeOut, which overwrites the position with the one from the crowd. The
  // destination is cleared before place, which would otherwise queue a search for it.
  a->position = position;
  a->hasDestination = false;
  a->pending = false;
  a->arrived = false;
  a->status = PathStatus::None;
  return a->enabled && w.place(id.index);
}

float NavWorld::remainingDistance(AgentId id) const {
  const AgentSlot* a = impl_->get(id);
  if (!a || !a->hasDestination) return 0.0f;
  const dtCrowdAgent* ag = impl_->agentOf(*a);
  // An agent that is out of the crowd, or whose search failed, has a destination but no path to
  // measure.
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kUnknownDistance;
  return impl_->exactDistance(*ag);
}

bool NavWorld::pathPending(AgentId id) const noexcept {
  const AgentSlot* a = impl_->get(id);
  return a && a->pending;
}

bool NavWorld::hasPath(AgentId id) const noexcept {
  const AgentSlot* a = impl_->get(id);
  const dtCrowdAgent* ag = a ? impl_->agentOf(*a) : nullptr;
  // A partial path counts as one too; pathStatus tells them apart.
  return a && a->hasDestination && ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

void NavWorld::update(float dt) {
  Impl& w = *impl_;
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!w.crowd || !(dt > 0.0f) || !std::isfinite(dt)) return;
  // Runs before the crowd moves, so agents whose turn comes set off in this same step.
  if (!w.pendingQueue.empty()) w.runSearches();
  w.crowd->update(dt, nullptr);
  // Braking: the agent slows so that, decelerating at its acceleration, it comes to rest at the
  // stopping distance. It takes effect from the next update, as the agent's corners (its next
  // few turns) are only known after this one.
  for (std::int32_t owner : w.crowdOwner) {
    if (owner < 0) continue;
    AgentSlot& a = w.agents[static_cast<std::size_t>(owner)];
    const dtCrowdAgent* ag = w.crowd->getAgent(a.crowd);
    a.arrived = false;
    // Stands for no braking limit until a distance is known.
    a.brakeSpeed = 1e30f;
    if (a.hasDestination && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      const float left = Impl::cornerDistance(*ag);
      if (left != kUnknownDistance) {
        // Braking uses v = sqrt(2 * a * s). With an acceleration of 8 and a stopping distance of
        // 1, 2 m left allow 4 m/s, 1.25 m left allow 2 m/s, and at 1 m the speed is 0.
        a.arrived = left <= std::max(a.params.stoppingDistance, kArrivedEpsilon);
        if (a.params.stoppingDistance > 0.0f)
          a.brakeSpeed = std::sqrt(2.0f * a.params.acceleration * std::max(0.0f, left - a.params.stoppingDistance));
      }
    }
    // Small differences are ignored, so the crowd's settings are not rewritten for every agent in
    // each step.
    if (std::fabs(w.effectiveSpeed(a) - a.appliedSpeed) > 1e-3f) w.applyParams(a);
  }
}

}  // namespace engine

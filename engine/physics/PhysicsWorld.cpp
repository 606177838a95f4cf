// Bullet behind PhysicsWorld. Bullet keeps the broadphase, the narrow phase of trigger pairs and
// the rigid-body dynamics; rays and sphere overlaps are answered here against the broadphase
// leaves with exact tests for the primitive shapes, which keeps them allocation-free and lets a
// ray that starts inside a volume pass out of it.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Overlap.h"

#include <glm/geometric.hpp>

namespace engine {

namespace {

// Bullet's memory. Its broadphase frees a tree node and makes a new one whenever a moving
// collider leaves its fattened bounds, which a walking crowd does every frame. Small blocks are
// kept on free lists by size and handed out again, so a steady frame takes nothing from the
// heap. Installed before main, so that every Bullet block goes through it.
namespace bulletmemory {
constexpr std::size_t kGranule = 16;  // also the alignment every small block gets
constexpr std::uint32_t kClasses = 16;  // small blocks: up to 256 bytes
constexpr std::uint32_t kBig = kClasses;
constexpr std::uint32_t kMagic = 0x6f757470;
struct alignas(kGranule) Header {  // in front of every block handed out; 16 bytes keep the block aligned (32-bit too)
  std::uint32_t cls;
  std::uint32_t magic;
  void* raw;  // big blocks: what malloc gave
};
static_assert(sizeof(Header) == kGranule);
std::mutex mutex;
void* lists[kClasses] = {};  // each free block holds the next one's address in its first bytes

void* allocate(std::size_t size, int alignment) {
  const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : 1;
  if (align <= kGranule && size <= kClasses * kGranule) {
    const auto cls = static_cast<std::uint32_t>(size == 0 ? 0 : (size - 1) / kGranule);
    void* block = nullptr;
    {
      std::lock_guard lock(mutex);
      if (void* f = lists[cls]) {
        std::memcpy(&lists[cls], f, sizeof(void*));
        block = f;
      }
    }
    if (!block) block = std::malloc(kGranule + (cls + 1) * kGranule);  // malloc's blocks are 16-aligned
    if (!block) return nullptr;
    auto* h = static_cast<Header*>(block);
    *h = {cls, kMagic, block};
    return h + 1;
  }
  void* raw = std::malloc(size + align + sizeof(Header));
  if (!raw) return nullptr;
  auto at = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header);
  at = (at + align - 1) / align * align;
  auto* h = reinterpret_cast<Header*>(at) - 1;
  *h = {kBig, kMagic, raw};
  return h + 1;
}

void release(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->magic != kMagic || h->cls > kBig) return std::free(p);  // not ours (cannot happen once installed)
  if (h->cls == kBig) return std::free(h->raw);
  const std::uint32_t cls = h->cls;  // the free-list link overwrites the header
  std::lock_guard lock(mutex);
  std::memcpy(static_cast<void*>(h), &lists[cls], sizeof(void*));
  lists[cls] = h;
}

const bool installed = [] {
  btAlignedAllocSetCustomAligned(&allocate, &release);
  return true;
}();
}  // namespace bulletmemory

// Flags kept in btCollisionObject::getUserIndex2, read by the pair filter.
constexpr int kFlagTrigger = 1;
constexpr int kFlagStatic = 2;     // a static collider without a body
constexpr int kFlagDynamic = 4;    // a dynamic rigid body
constexpr int kFlagKinematic = 8;  // a kinematic rigid body

constexpr int kMaxSubsteps = 8;
constexpr float kSubstep = 1.0f / 60.0f;

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool positive(float f) { return std::isfinite(f) && f > 0.0f; }

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}

// The square cells of side `cell` that a ray (origin o, unit direction d) crosses on the ground
// plane, one after the other from cell (x, z), whose lowest corner is (cornerX, cornerZ), within
// the cells `within` (lowest x and z, highest x and z; the walk starts inside them); exit() is
// the distance along the ray to where it leaves the current cell.
struct CellWalk {
  int x, z, stepX, stepZ;
  int leftX, leftZ;  // steps the ray can still take in x and in z before it leaves the cells
  float nextX, nextZ, spanX, spanZ;
  CellWalk(const btVector3& o, const btVector3& d, float cell, int cx, int cz, float cornerX, float cornerZ,
           const int within[4])
      : x(cx), z(cz), stepX(d.x() > 0 ? 1 : -1), stepZ(d.z() > 0 ? 1 : -1),
        leftX(stepX > 0 ? within[2] - cx : cx - within[0]), leftZ(stepZ > 0 ? within[3] - cz : cz - within[1]) {
    const float invX = std::fabs(d.x()) > 1e-9f ? 1.0f / std::fabs(d.x()) : BT_LARGE_FLOAT;
    const float invZ = std::fabs(d.z()) > 1e-9f ? 1.0f / std::fabs(d.z()) : BT_LARGE_FLOAT;
    const float edgeX = stepX > 0 ? cornerX + cell - o.x() : o.x() - cornerX;
    const float edgeZ = stepZ > 0 ? cornerZ + cell - o.z() : o.z() - cornerZ;
    nextX = std::fabs(d.x()) > 1e-9f ? edgeX * invX : BT_LARGE_FLOAT;
    nextZ = std::fabs(d.z()) > 1e-9f ? edgeZ * invZ : BT_LARGE_FLOAT;
    spanX = cell * invX;
    spanZ = cell * invZ;
  }
  [[nodiscard]] float exit() const { return std::min(nextX, nextZ); }
  // Into the next cell; false when the ray leaves the cells instead.
  bool step() {
    if (nextX < nextZ) {
      if (leftX-- == 0) return false;
      x += stepX;
      nextX += spanX;
    } else {
      if (leftZ-- == 0) return false;
      z += stepZ;
      nextZ += spanZ;
    }
    return true;
  }
};

// A ray ready for slab tests against boxes kept as eight floats: the lowest corner and a huge
// negative pad, then the highest corner and a huge positive pad, so that four lanes test as three.
struct SlabRay {
  alignas(16) float o[4], inv[4];
  SlabRay(const btVector3& origin, const btVector3& dir) {
#if defined(__SSE2__)
    _mm_store_ps(o, _mm_setr_ps(origin.x(), origin.y(), origin.z(), 0.0f));
    const __m128 d = _mm_setr_ps(dir.x(), dir.y(), dir.z(), 1.0f), zero = _mm_cmpeq_ps(d, _mm_setzero_ps());
    const __m128 q = _mm_div_ps(_mm_set1_ps(1.0f), d);  // a zero's infinity is masked out
    _mm_store_ps(inv, _mm_or_ps(_mm_and_ps(zero, _mm_set1_ps(BT_LARGE_FLOAT)), _mm_andnot_ps(zero, q)));
#else
    for (int a = 0; a < 3; ++a) {
      o[a] = origin[a];
      inv[a] = dir[a] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[a];
    }
    o[3] = 0.0f, inv[3] = 1.0f;
#endif
  }
  static constexpr float kPad = 1e30f;
  static void keep(float* box, const btVector3& lo, const btVector3& hi) {
    for (int a = 0; a < 3; ++a) box[a] = lo[a], box[a + 4] = hi[a];
    box[3] = -kPad, box[7] = kPad;
  }
  // Whether the ray passes through the box within [0, reach]: the same answer as the plain slab
  // test, each lane's distances being the same roundings.
  [[nodiscard]] bool passes(const float* box, float reach) const { return entry(box, reach) <= reach; }
  // Where the ray comes into the box, or infinity when it does not pass through it within reach.
  [[nodiscard]] float entry(const float* box, float reach) const {
#if defined(__SSE2__)
    const __m128 origin = _mm_load_ps(o), inverse = _mm_load_ps(inv);
    const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box), origin), inverse);
    const __m128 t2 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(box + 4), origin), inverse);
    __m128 in = _mm_min_ps(t1, t2), out = _mm_max_ps(t1, t2);
    in = _mm_max_ps(in, _mm_movehl_ps(in, in));
    in = _mm_max_ss(_mm_max_ss(in, _mm_shuffle_ps(in, in, 1)), _mm_setzero_ps());
    out = _mm_min_ps(out, _mm_movehl_ps(out, out));
    out = _mm_min_ss(_mm_min_ss(out, _mm_shuffle_ps(out, out, 1)), _mm_set_ss(reach));
    return _mm_comile_ss(in, out) != 0 ? _mm_cvtss_f32(in) : std::numeric_limits<float>::infinity();
#else
    float in = 0.0f, out = reach;
    for (int a = 0; a < 3; ++a) {
      const float p = (box[a] - o[a]) * inv[a], q = (box[a + 4] - o[a]) * inv[a];
      in = std::max(in, std::min(p, q));
      out = std::min(out, std::max(p, q));
    }
    return in <= out ? in : std::numeric_limits<float>::infinity();
#endif
  }
};

// A mesh's triangles for rays: runs of neighbouring triangles (a solid box's twelve faces, as
// the mesh lists them) in groups with their bounds, listed by the square cells of the mesh's
// own ground plane (x and z of its frame) that the bounds cover. A ray walks the cells it
// crosses in order, tries a group's triangles only when it passes through the group's bounds,
// and stops once its nearest hit lies before the next cell.
struct TriangleGrid {
  struct Group {
    btVector3 lo, hi;  // widened a little: a ray grazing them still tries the triangles
    std::uint32_t first, count;
    float firstExtent;  // of its first triangle's bounds, along their longest side
  };
  float cell = 4.0f;
  int x0 = 0, z0 = 0, nx = 0, nz = 0;
  std::vector<std::uint32_t> first;  // cell c's groups are list[first[c]] .. list[first[c + 1] - 1]
  std::vector<std::uint32_t> list;
  std::vector<std::uint32_t> large;  // groups over many cells (a floor), tried before the walk
  std::vector<Group> groups;
  std::vector<btVector3> corners;    // three per triangle, as Bullet hands them to a callback
  // The bounds the rays test, as SlabRay keeps them: each group's, and each pair of a group's
  // triangles' (a box's face) on the pair's first, widened like the groups'.
  std::vector<float> groupBoxes, faceBoxes;
  int cells[4] = {0, 0, -1, -1};     // the grid's cells for CellWalk: 0, 0, nx - 1, nz - 1
  mutable std::vector<std::uint32_t> stamp;  // the last ray that tried each group
  mutable std::uint32_t rays = 0;

  int cellOf(float v) const { return static_cast<int>(std::floor(v / cell)); }
  std::size_t at(int x, int z) const { return static_cast<std::size_t>(z) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(x); }

  void build(const std::vector<int>& indices, const std::vector<btScalar>& vertices) {
    const std::size_t count = indices.size() / 3;
    if (count == 0) return;
    corners.resize(3 * count);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (std::size_t i = 0; i < 3 * count; ++i) {
      const auto v = static_cast<std::size_t>(indices[i]);
      corners[i] = btVector3(vertices[3 * v], vertices[3 * v + 1], vertices[3 * v + 2]);
      lo.setMin(corners[i]);
      hi.setMax(corners[i]);
    }
    // Cells of 4 m, coarser for a huge mesh so that the grid stays within a million cells.
    cell = std::max(4.0f, std::max(hi.x() - lo.x(), hi.z() - lo.z()) / 1000.0f);
    x0 = cellOf(lo.x()) - 1, z0 = cellOf(lo.z()) - 1;
    nx = cellOf(hi.x()) - x0 + 2, nz = cellOf(hi.z()) - z0 + 2;
    cells[2] = nx - 1, cells[3] = nz - 1;
    // Runs of up to 16 touching triangles of about one size (a box's faces; a floor's halves),
    // never a small one with a big one (a crate standing on the floor).
    btVector3 far = lo.absolute();
    far.setMax(hi.absolute());
    const float margin = 1e-3f + 1e-5f * far[far.maxAxis()];
    for (std::size_t t = 0; t < count; ++t) {
      btVector3 a = corners[3 * t], b = a;
      for (int k = 1; k < 3; ++k) {
        a.setMin(corners[3 * t + k]);
        b.setMax(corners[3 * t + k]);
      }
      auto extent = [](const btVector3& lo3, const btVector3& hi3) { return (hi3 - lo3)[(hi3 - lo3).maxAxis()]; };
      if (!groups.empty()) {
        Group& g = groups.back();
        btVector3 ga = g.lo, gb = g.hi;
        ga.setMin(a);
        gb.setMax(b);
        const btVector3 near(margin, margin, margin);
        const bool touching = (a - near).x() <= g.hi.x() && (a - near).y() <= g.hi.y() && (a - near).z() <= g.hi.z() &&
                              (b + near).x() >= g.lo.x() && (b + near).y() >= g.lo.y() && (b + near).z() >= g.lo.z();
        const float whole = extent(ga, gb);
        if (g.count < 16 && touching && whole <= 8 * extent(a, b) + margin && whole <= 8 * g.firstExtent + margin) {
          g.lo = ga, g.hi = gb;
          ++g.count;
          continue;
        }
      }
      groups.push_back({a, b, static_cast<std::uint32_t>(t), 1, extent(a, b)});
    }
    // Widened for rounding, and because Bullet's triangle test takes a point up to a
    // ten-thousandth of the triangle's height outside an edge as inside (a height is no longer
    // than the longest edge; twice that leaves room for the test's own rounding).
    groupBoxes.resize(8 * groups.size());
    faceBoxes.resize(8 * count);
    for (std::size_t i = 0; i < groups.size(); ++i) {
      Group& g = groups[i];
      float longest = 0.0f;
      for (std::uint32_t k = 3 * g.first; k < 3 * (g.first + g.count); ++k)
        longest = std::max(longest, (corners[k] - corners[k % 3 == 2 ? k - 2 : k + 1]).length());
      const float by = margin + 2e-4f * longest;
      const btVector3 widen(by, by, by);
      g.lo -= widen, g.hi += widen;
      SlabRay::keep(&groupBoxes[8 * i], g.lo, g.hi);
      for (std::uint32_t t = g.first; t < g.first + g.count; t += 2) {
        btVector3 a = corners[3 * t], b = a;
        for (std::uint32_t k = 1; k < 3 * std::min(2u, g.first + g.count - t); ++k) {
          a.setMin(corners[3 * t + k]);
          b.setMax(corners[3 * t + k]);
        }
        SlabRay::keep(&faceBoxes[8 * t], a - widen, b + widen);
      }
    }
    // Each group in every cell its bounds touch.
    auto span = [&](const Group& g, int r[4]) {
      r[0] = std::max(0, cellOf(g.lo.x()) - x0), r[1] = std::max(0, cellOf(g.lo.z()) - z0);
      r[2] = std::min(nx - 1, cellOf(g.hi.x()) - x0), r[3] = std::min(nz - 1, cellOf(g.hi.z()) - z0);
    };
    first.assign(at(0, nz) + 1, 0);
    int r[4];
    std::vector<bool> inCells(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
      span(groups[i], r);
      inCells[i] = (r[2] - r[0] + 1) * (r[3] - r[1] + 1) <= 16;
      if (!inCells[i]) {
        large.push_back(static_cast<std::uint32_t>(i));
        continue;
      }
      for (int z = r[1]; z <= r[3]; ++z)
        for (int x = r[0]; x <= r[2]; ++x) ++first[at(x, z) + 1];
    }
    for (std::size_t c = 1; c < first.size(); ++c) first[c] += first[c - 1];
    list.resize(first.back());
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (!inCells[i]) continue;
      span(groups[i], r);
      for (int z = r[1]; z <= r[3]; ++z)
        for (int x = r[0]; x <= r[2]; ++x) list[fill[at(x, z)]++] = static_cast<std::uint32_t>(i);
    }
    stamp.assign(groups.size(), 0);
  }
};

// Level geometry owns its copy of the triangles; Bullet only points at them.
struct MeshData {
  std::vector<int> indices;
  std::vector<btScalar> vertices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
  TriangleGrid grid;
};

struct Slot {
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when the collider has a body
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<MeshData> mesh;
  Pose pose;                    // the owner's pose
  glm::vec3 center{0.0f};
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;          // sphere, capsule
  float halfSegment = 0.0f;     // capsule: half the distance between its cap centres
  int axis = 1;                 // capsule
  int layer = 0;
  std::uint32_t generation = 0;
  std::uint64_t movedAt = 0;     // the step before which it last moved (or entered the world)
  int cells[4] = {0, 0, -1, -1}; // ray grid: the cells it is listed in (x0, z0, x1, z1)
  bool inGrid = false;
  bool large = false;            // listed apart from the cells, as too big for them
  mutable std::uint32_t rayStamp = 0;  // the last ray that tested it
  bool used = false;
  bool enabled = true;
  bool inWorld = false;
  bool trigger = false;
  bool isStatic = false;
  bool body = false;
  bool kinematic = false;
  BodyDesc bodyDesc;
  glm::vec3 pendingForce{0.0f};  // newtons, acting over the next step
};

btTransform shapeTransform(const Slot& s) {
  const btQuaternion q = bt(s.pose.rotation);
  return btTransform(q, bt(s.pose.position + s.pose.rotation * s.center));
}

int flagsOf(const Slot& s) {
  int f = 0;
  if (s.trigger) f |= kFlagTrigger;
  if (s.body) f |= s.kinematic ? kFlagKinematic : kFlagDynamic;
  else if (s.isStatic) f |= kFlagStatic;
  return f;
}

// Which broadphase pairs get a narrow phase at all: trigger pairs where something moves, and
// pairs with a dynamic body. Two triggers meet only when one carries a rigid body. Everything
// else (soldiers' colliders against the level, say) costs nothing past the broadphase.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const int f0 = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
    const int f1 = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
    const bool t0 = f0 & kFlagTrigger, t1 = f1 & kFlagTrigger;
    if (t0 && t1) return ((f0 | f1) & (kFlagDynamic | kFlagKinematic)) != 0;
    if (t0 || t1) return !((f0 & kFlagStatic) && (f1 & kFlagStatic));
    return ((f0 | f1) & kFlagDynamic) != 0;
  }
};

// Moving colliders refresh their bounds when they are moved, so a step only refreshes the
// bounds of dynamic bodies instead of walking every object.
class World : public btDiscreteDynamicsWorld {
 public:
  World(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c) {}
  std::vector<btRigidBody*> dynamic;
  void updateAabbs() override {
    for (btRigidBody* body : dynamic)
      if (body->isActive()) updateSingleAabb(body);
  }
};

// --- exact primitive tests in the shape's local frame -------------------------------------

// Entry distance of a ray (origin outside) into a box; false when it misses.
bool rayBox(const btVector3& o, const btVector3& d, const glm::vec3& h, float& t, btVector3& n) {
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv, s = -1.0f;
    if (t1 > t2) { std::swap(t1, t2); s = 1.0f; }
    if (t1 > tmin) { tmin = t1; axis = i; sign = s; }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0.0f) return false;  // behind, or the origin is inside
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
  const btVector3 oc = o - c;
  const float b = oc.dot(d), cc = oc.dot(oc) - r * r;
  if (cc < 0.0f || b > 0.0f) return false;  // inside, or pointing away
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  return true;
}

btVector3 segmentClosest(const btVector3& p, int axis, float half) {
  btVector3 q(0, 0, 0);
  q[axis] = std::clamp(p[axis], -half, half);
  return q;
}

bool rayCapsule(const btVector3& o, const btVector3& d, int axis, float half, float r, float& t, btVector3& n) {
  float best = std::numeric_limits<float>::infinity();
  btVector3 a(0, 0, 0), b(0, 0, 0);
  a[axis] = -half;
  b[axis] = half;
  float ts;
  if (raySphere(o, d, a, r, ts)) best = std::min(best, ts);
  if (raySphere(o, d, b, r, ts)) best = std::min(best, ts);
  // The side: the infinite cylinder about the axis, kept where it lies between the caps.
  btVector3 o2 = o, d2 = d;
  o2[axis] = 0.0f;
  d2[axis] = 0.0f;
  const float qa = d2.dot(d2);
  if (qa > 1e-12f && half > 0.0f) {
    const float qb = o2.dot(d2), qc = o2.dot(o2) - r * r;
    const float disc = qb * qb - qa * qc;
    if (qc >= 0.0f && qb < 0.0f && disc >= 0.0f) {
      const float tc = (-qb - std::sqrt(disc)) / qa;
      const float y = o[axis] + tc * d[axis];
      if (tc >= 0.0f && y >= -half && y <= half) best = std::min(best, tc);
    }
  }
  if (!std::isfinite(best)) return false;
  t = best;
  const btVector3 p = o + d * t;
  n = (p - segmentClosest(p, axis, half));
  const float len = n.length();
  n = len > 0.0f ? n / len : btVector3(0, 1, 0);
  return true;
}

bool containsPoint(const Slot& s, const btVector3& p) {
  switch (s.type) {
    case ShapeType::Box:
      return std::fabs(p.x()) < s.halfExtents.x && std::fabs(p.y()) < s.halfExtents.y &&
             std::fabs(p.z()) < s.halfExtents.z;
    case ShapeType::Sphere: return p.length2() < s.radius * s.radius;
    case ShapeType::Capsule: return (p - segmentClosest(p, s.axis, s.halfSegment)).length2() < s.radius * s.radius;
    case ShapeType::Mesh: return false;
  }
  return false;
}

struct MeshRayCallback : btTriangleRaycastCallback {
  btVector3 normal{0, 0, 0};
  bool hit = false;
  std::uint32_t triangle = 0;  // of the nearest hit
  MeshRayCallback(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_None) {}
  btScalar reportHit(const btVector3& n, btScalar fraction, int, int index) override {
    normal = n;
    hit = true;
    triangle = static_cast<std::uint32_t>(index);
    return fraction;
  }
};

// The nearest triangle of a mesh along the callback's segment (from m_from to m_to, `length`
// long; `dir` its unit direction): the cells of the mesh's grid it crosses, in order, until the
// nearest hit so far (or `cut`) lies before the next one. Bullet's own walk of the triangle tree
// visits every node the whole segment crosses: a ray through a level made of one mesh touched
// most of it. Each triangle is tried by the callback as Bullet's walk tries it, over the same
// segment, so the nearest hit is the same to the bit.
void nearestTriangle(const MeshData& mesh, const btVector3& dir, float length, float cut, MeshRayCallback& cb) {
  const TriangleGrid& g = mesh.grid;
  if (g.nx == 0) return;
  if (++g.rays == 0) {  // the stamps came round
    std::fill(g.stamp.begin(), g.stamp.end(), 0u);
    g.rays = 1;
  }
  const std::uint32_t stamp = g.rays;
  const btVector3& o = cb.m_from;
  const SlabRay ray(o, dir);
  // A little beyond the nearest hit, so that a triangle just as near is tried. It changes only
  // when a triangle is tried.
  auto limit = [&] {
    const float best = std::min(cut, cb.m_hitFraction * length);
    return best + 1e-4f + 1e-5f * best;
  };
  float reach = limit();
  auto passes = [&](std::uint32_t k) { return ray.passes(&g.groupBoxes[8 * k], reach); };
  // Bullet's own test, called as such: nothing overrides it.
  auto tryTriangle = [&](std::uint32_t u) {
    cb.btTriangleRaycastCallback::processTriangle(const_cast<btVector3*>(&g.corners[3 * u]), 0, static_cast<int>(u));
  };
  auto tryFaces = [&](std::uint32_t k) {  // of a group the ray passes through
    const TriangleGrid::Group& group = g.groups[k];
    const std::uint32_t end = group.first + group.count;
    if (group.count <= 2) {
      for (std::uint32_t u = group.first; u < end; ++u) tryTriangle(u);
      reach = limit();
      return;
    }
    // The face the ray comes into first is tried first: the nearest hit it gives rules out the
    // faces behind it (a box's far side) by their bounds alone.
    float enter[8];
    std::uint32_t pairs = 0, nearest = 0, passing = 0;  // a bit for each face the ray passes through
    float first = std::numeric_limits<float>::infinity();
    for (std::uint32_t t = group.first; t < end; t += 2, ++pairs) {
      const float e = ray.entry(&g.faceBoxes[8 * t], reach);
      if (e == std::numeric_limits<float>::infinity()) continue;
      enter[pairs] = e;
      passing |= 1u << pairs;
      if (e < first) first = e, nearest = pairs;
    }
    if (passing == 0) return;
    const std::uint32_t front = group.first + 2 * nearest;
    for (std::uint32_t u = front; u < std::min(front + 2, end); ++u) tryTriangle(u);
    reach = limit();
    for (passing &= ~(1u << nearest); passing != 0; passing &= passing - 1) {
      const auto i = static_cast<std::uint32_t>(std::countr_zero(passing));
      if (!(enter[i] <= reach)) continue;
      for (std::uint32_t u = group.first + 2 * i; u < std::min(group.first + 2 * i + 2, end); ++u) {
        // A triangle listed before the nearest hit's, in this group, wins a tie as it would
        // have, tried in the mesh's order.
        const float was = cb.m_hitFraction;
        const bool before = cb.hit && cb.triangle > u && cb.triangle < end && cb.triangle >= group.first;
        if (before) cb.m_hitFraction = std::nextafter(was, 2.0f);
        tryTriangle(u);
        if (before && cb.m_hitFraction > was) cb.m_hitFraction = was;
      }
      reach = limit();
    }
  };
  for (std::uint32_t k : g.large)
    if (passes(k)) tryFaces(k);
  // Where the segment comes into the grid's cells (in x and z): where it starts, most often.
  const float xLo = static_cast<float>(g.x0) * g.cell, xHi = static_cast<float>(g.x0 + g.nx) * g.cell;
  const float zLo = static_cast<float>(g.z0) * g.cell, zHi = static_cast<float>(g.z0 + g.nz) * g.cell;
  btVector3 start = o;
  if (!(o.x() > xLo && o.x() < xHi && o.z() > zLo && o.z() < zHi)) {
    float t0 = 0.0f, t1 = reach;
    for (int axis : {0, 2}) {
      const float lo = axis == 0 ? xLo : zLo, hi = axis == 0 ? xHi : zHi;
      if (std::fabs(dir[axis]) < 1e-9f) {
        if (o[axis] < lo || o[axis] > hi) return;
        continue;
      }
      float a = (lo - o[axis]) / dir[axis], b = (hi - o[axis]) / dir[axis];
      if (a > b) std::swap(a, b);
      t0 = std::max(t0, a);
      t1 = std::min(t1, b);
    }
    if (t0 > t1) return;
    start = o + dir * t0;
  }
  // Then cell by cell.
  const int x0 = std::clamp(g.cellOf(start.x()) - g.x0, 0, g.nx - 1);
  const int z0 = std::clamp(g.cellOf(start.z()) - g.z0, 0, g.nz - 1);
  CellWalk walk(o, dir, g.cell, x0, z0, static_cast<float>(g.x0 + x0) * g.cell, static_cast<float>(g.z0 + z0) * g.cell,
                g.cells);
  do {
    const std::size_t c = g.at(walk.x, walk.z);
    for (std::uint32_t i = g.first[c], end = g.first[c + 1]; i < end; ++i) {
      const std::uint32_t k = g.list[i];
      if (g.stamp[k] == stamp) continue;
      g.stamp[k] = stamp;
      if (passes(k)) tryFaces(k);
    }
  } while (reach > walk.exit() && walk.step());  // on while the nearest hit (or the end) lies beyond this cell
}

struct MeshSphereCallback : btTriangleCallback {
  btVector3 center;
  float radius2;
  bool hit = false;
  MeshSphereCallback(const btVector3& c, float r) : center(c), radius2(r * r) {}
  void processTriangle(btVector3* tri, int, int) override {
    if (hit) return;
    const glm::vec3 c = gl(center), d = overlap::closestOnTriangle(c, gl(tri[0]), gl(tri[1]), gl(tri[2])) - c;
    hit = glm::dot(d, d) <= radius2;
  }
};

// Closest points of segments p1q1 and p2q2 (Ericson 5.1.9), as a squared distance.
float segmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  float s = 0.0f, t = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) return r.length2();
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = d1.dot(r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = d1.dot(d2), denom = a * e - b * b;
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

// --- exact overlap of two colliders, for trigger pairs --------------------------------------

glm::mat3 axesOf(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return glm::mat3(gl(m.getColumn(0)), gl(m.getColumn(1)), gl(m.getColumn(2)));
}

overlap::Box boxOf(const Slot& s, const btTransform& t) { return {gl(t.getOrigin()), axesOf(t), s.halfExtents}; }

overlap::Segment segmentOf(const Slot& s, const btTransform& t) {
  btVector3 h(0, 0, 0);
  h[s.axis] = s.halfSegment;
  return {gl(t * (-h)), gl(t * h)};
}

bool convexOverlap(const Slot& a, const btTransform& ta, const Slot& b, const btTransform& tb) {
  const Slot* p = &a;
  const Slot* q = &b;
  const btTransform* tp = &ta;
  const btTransform* tq = &tb;
  // Order the pair: sphere < capsule < box.
  auto rank = [](ShapeType t) { return t == ShapeType::Sphere ? 0 : t == ShapeType::Capsule ? 1 : 2; };
  if (rank(q->type) < rank(p->type)) {
    std::swap(p, q);
    std::swap(tp, tq);
  }
  if (p->type == ShapeType::Sphere) {
    const btVector3 c = tp->getOrigin();
    const float r = p->radius;
    switch (q->type) {
      case ShapeType::Sphere: return (c - tq->getOrigin()).length2() <= (r + q->radius) * (r + q->radius);
      case ShapeType::Box: {
        const btVector3 l = tq->invXform(c);
        const btVector3 k(std::clamp(l.x(), -q->halfExtents.x, q->halfExtents.x),
                          std::clamp(l.y(), -q->halfExtents.y, q->halfExtents.y),
                          std::clamp(l.z(), -q->halfExtents.z, q->halfExtents.z));
        return (l - k).length2() <= r * r;
      }
      case ShapeType::Capsule: {
        const btVector3 l = tq->invXform(c);
        const float rr = r + q->radius;
        return (l - segmentClosest(l, q->axis, q->halfSegment)).length2() <= rr * rr;
      }
      case ShapeType::Mesh: return false;
    }
  }
  if (p->type == ShapeType::Capsule) {
    const overlap::Segment s = segmentOf(*p, *tp);
    if (q->type == ShapeType::Capsule) {
      const overlap::Segment o = segmentOf(*q, *tq);
      const float rr = p->radius + q->radius;
      return segmentDistance2(bt(s.a), bt(s.b), bt(o.a), bt(o.b)) <= rr * rr;
    }
    return overlap::capsuleBox(s, p->radius, boxOf(*q, *tq));
  }
  return overlap::boxBox(boxOf(*p, *tp), boxOf(*q, *tq));
}


struct MeshOverlapCallback : btTriangleCallback {
  const Slot& convex;
  btTransform local;  // the convex shape in the mesh's frame
  bool hit = false;
  MeshOverlapCallback(const Slot& c, const btTransform& t) : convex(c), local(t) {}
  void processTriangle(btVector3* tri, int, int) override {
    if (hit) return;
    const glm::vec3 a = gl(tri[0]), b = gl(tri[1]), c = gl(tri[2]);
    switch (convex.type) {
      case ShapeType::Sphere: {
        const glm::vec3 center = gl(local.getOrigin());
        const glm::vec3 d = overlap::closestOnTriangle(center, a, b, c) - center;
        hit = glm::dot(d, d) <= convex.radius * convex.radius;
        break;
      }
      case ShapeType::Capsule: hit = overlap::capsuleTriangle(segmentOf(convex, local), convex.radius, a, b, c); break;
      case ShapeType::Box: hit = overlap::boxTriangle(boxOf(convex, local), a, b, c); break;
      case ShapeType::Mesh: break;
    }
  }
};

bool shapesOverlap(const Slot& a, const btTransform& ta, const Slot& b, const btTransform& tb) {
  if (a.type == ShapeType::Mesh && b.type == ShapeType::Mesh) return false;  // surfaces only, no volume
  if (a.type == ShapeType::Mesh || b.type == ShapeType::Mesh) {
    const bool meshFirst = a.type == ShapeType::Mesh;
    const Slot& mesh = meshFirst ? a : b;
    const Slot& convex = meshFirst ? b : a;
    const btTransform local = (meshFirst ? ta : tb).inverse() * (meshFirst ? tb : ta);
    btVector3 lo, hi;
    convex.shape->getAabb(local, lo, hi);
    MeshOverlapCallback cb(convex, local);
    static_cast<btBvhTriangleMeshShape*>(mesh.shape.get())->processAllTriangles(&cb, lo, hi);
    return cb.hit;
  }
  return convexOverlap(a, ta, b, tb);
}

// Trigger pairs get the exact overlap test above instead of Bullet's contact generation; every
// other pair goes Bullet's way.
struct Dispatcher : btCollisionDispatcher {
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(&near); }
  const std::vector<Slot>* slots = nullptr;
  const std::vector<std::uint64_t>* before = nullptr;  // overlapping after the last step, sorted
  std::vector<std::uint64_t>* found = nullptr;         // overlapping in this step
  std::uint64_t step = 0;                              // the step being made
  static void near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
};
void Dispatcher::near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!((o0->getUserIndex2() | o1->getUserIndex2()) & kFlagTrigger)) {
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    return;
  }
  auto& self = static_cast<Dispatcher&>(d);
  const auto i0 = static_cast<std::uint32_t>(o0->getUserIndex()), i1 = static_cast<std::uint32_t>(o1->getUserIndex());
  const std::vector<Slot>& slots = *self.slots;
  const Slot& s0 = slots[i0];
  const Slot& s1 = slots[i1];
  const std::uint64_t key = pairKey(i0, i1);
  // Neither moved since the last step: the last verdict stands (standing soldiers, still volumes).
  const bool still = s0.movedAt < self.step && s1.movedAt < self.step &&
                     !((o0->getUserIndex2() & kFlagDynamic) && o0->isActive()) &&
                     !((o1->getUserIndex2() & kFlagDynamic) && o1->isActive());
  const bool overlap = still ? std::binary_search(self.before->begin(), self.before->end(), key)
                             : shapesOverlap(s0, o0->getWorldTransform(), s1, o1->getWorldTransform());
  if (overlap) self.found->push_back(key);
}

// A flat grid over the ground plane for ray casts: each collider is listed in the cells its
// bounds cover, very large ones (floors, perimeter walls) apart. A ray walks the cells it crosses
// in order and stops once its nearest hit lies before the next cell, touching only the colliders
// near it; that beats walking the broadphase tree, whose nodes are scattered in memory.
struct RayGrid {
  static constexpr float kCell = 4.0f;
  static constexpr std::uint32_t kFirstBuckets = 1u << 14;  // cells hashed into this many lists at first
  static constexpr std::uint32_t kInline = 16;               // entries of a list kept in the shared block
  static constexpr int kMaxSpan = 12;                        // cells along a side before a collider is large
  // A list is its first kInline entries in one block made with the grid, the rest in its own
  // overflow vector: colliders walking from cell to cell never allocate, only a crowded cell
  // does, once, the first time it is that crowded. A world that lists more entries than it has
  // lists gets four times the lists (spread()): crowded cells there would keep allocating for
  // the first minutes as colliders walk into them, and every ray would test a cell's
  // bucket-mates.
  std::uint32_t mask = kFirstBuckets - 1;
  std::uint32_t entries = 0;  // over all lists
  std::vector<std::uint32_t> block = std::vector<std::uint32_t>(kFirstBuckets * kInline);
  std::vector<std::uint32_t> sizes = std::vector<std::uint32_t>(kFirstBuckets);
  std::vector<std::vector<std::uint32_t>> overflow = std::vector<std::vector<std::uint32_t>>(kFirstBuckets);
  std::vector<std::uint32_t> large;
  int bounds[4] = {0, 0, -1, -1};  // cells ever used (grows only)

  static int cellOf(float v) { return static_cast<int>(std::floor(v * (1.0f / kCell))); }
  [[nodiscard]] std::uint32_t bucket(int x, int z) const {
    return (static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u) & mask;
  }
  [[nodiscard]] bool crowded() const { return entries > mask + 1; }

  // The list of bucket b, in order: as a vector that appends at the end and fills a removed
  // entry's place with the last one.
  std::uint32_t& at(std::uint32_t b, std::uint32_t i) { return i < kInline ? block[b * kInline + i] : overflow[b][i - kInline]; }
  void push(std::uint32_t b, std::uint32_t index) {
    if (sizes[b] < kInline) block[b * kInline + sizes[b]] = index;
    else {
      auto& more = overflow[b];
      if (more.size() == more.capacity()) more.reserve(std::max<std::size_t>(16, 2 * more.capacity()));
      more.push_back(index);
    }
    ++sizes[b];
    ++entries;
  }
  void drop(std::uint32_t b, std::uint32_t index) {
    const std::uint32_t n = sizes[b];
    for (std::uint32_t i = 0; i < n; ++i) {
      if (at(b, i) != index) continue;
      at(b, i) = at(b, n - 1);
      if (n - 1 >= kInline) overflow[b].pop_back();
      --sizes[b];
      --entries;
      return;
    }
  }
  template <class F>
  void each(std::uint32_t b, F&& f) const {
    const std::uint32_t n = sizes[b];
    const std::uint32_t* first = block.data() + b * kInline;
    for (std::uint32_t i = 0; i < std::min(n, kInline); ++i) f(first[i]);
    if (n > kInline)
      for (std::uint32_t index : overflow[b]) f(index);
  }

  void insert(Slot& s, std::uint32_t index) {
    const btBroadphaseProxy* p = s.object->getBroadphaseHandle();
    const int x0 = cellOf(p->m_aabbMin.x()), z0 = cellOf(p->m_aabbMin.z());
    const int x1 = cellOf(p->m_aabbMax.x()), z1 = cellOf(p->m_aabbMax.z());
    s.inGrid = true;
    s.large = x1 - x0 >= kMaxSpan || z1 - z0 >= kMaxSpan || !std::isfinite(p->m_aabbMin.x() + p->m_aabbMax.z());
    if (s.large) {
      large.push_back(index);
      return;
    }
    s.cells[0] = x0;
    s.cells[1] = z0;
    s.cells[2] = x1;
    s.cells[3] = z1;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) push(bucket(x, z), index);
    if (bounds[2] < bounds[0]) {
      bounds[0] = x0, bounds[1] = z0, bounds[2] = x1, bounds[3] = z1;
    } else {
      bounds[0] = std::min(bounds[0], x0), bounds[1] = std::min(bounds[1], z0);
      bounds[2] = std::max(bounds[2], x1), bounds[3] = std::max(bounds[3], z1);
    }
  }

  void remove(Slot& s, std::uint32_t index) {
    if (!s.inGrid) return;
    s.inGrid = false;
    if (s.large) {
      auto it = std::find(large.begin(), large.end(), index);
      if (it == large.end()) return;
      *it = large.back();
      large.pop_back();
      return;
    }
    for (int z = s.cells[1]; z <= s.cells[3]; ++z)
      for (int x = s.cells[0]; x <= s.cells[2]; ++x) drop(bucket(x, z), index);
  }

  // After the collider's bounds changed: listed anew only when it crossed into other cells.
  void update(Slot& s, std::uint32_t index) {
    if (!s.inGrid) return;
    const btBroadphaseProxy* p = s.object->getBroadphaseHandle();
    if (!s.large && cellOf(p->m_aabbMin.x()) == s.cells[0] && cellOf(p->m_aabbMin.z()) == s.cells[1] &&
        cellOf(p->m_aabbMax.x()) == s.cells[2] && cellOf(p->m_aabbMax.z()) == s.cells[3])
      return;
    remove(s, index);
    insert(s, index);
  }

  // Four times the lists, every listed collider listed again, in slot order.
  void spread(const std::vector<Slot>& slots) {
    const std::uint32_t n = 4 * (mask + 1);
    mask = n - 1;
    entries = 0;
    block.assign(std::size_t{n} * kInline, 0);
    sizes.assign(n, 0);
    overflow = std::vector<std::vector<std::uint32_t>>(n);
    for (std::uint32_t index = 0; index < slots.size(); ++index) {
      const Slot& s = slots[index];
      if (!s.inGrid || s.large) continue;
      for (int z = s.cells[1]; z <= s.cells[3]; ++z)
        for (int x = s.cells[0]; x <= s.cells[2]; ++x) push(bucket(x, z), index);
    }
  }
};

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  World world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
  std::vector<ColliderId> dynamicIds;
  std::vector<std::uint64_t> pairs;      // trigger pairs overlapping after the last step, sorted
  std::vector<std::uint64_t> nextPairs;  // being gathered by a step
  std::vector<TriggerEntry> entries;
  std::uint64_t rays = 0;
  RayGrid grid;
  std::uint32_t rayStamp = 0;
  std::uint64_t steps = 0;  // steps made so far

  // Puts a slot's collider at a new pose (nothing when the pose is unchanged or not finite).
  void place(Slot& s, std::uint32_t index, const glm::vec3& position, const glm::quat& rotation) {
    if (s.pose.position == position && s.pose.rotation == rotation) return;
    if (!finite(position) || !std::isfinite(rotation.w + rotation.x + rotation.y + rotation.z)) return;
    s.pose = {position, rotation};
    btCollisionObject* o = s.object.get();
    const btTransform t = shapeTransform(s);
    o->setWorldTransform(t);
    if (s.body && !s.kinematic) {  // a teleport
      o->setInterpolationWorldTransform(t);
      o->activate(true);
    }
    s.movedAt = steps + 1;
    if (s.inWorld) {
      world.updateSingleAabb(o);
      grid.update(s, index);
    }
  }

  Impl() {
    dispatcher.slots = &slots;
    dispatcher.before = &pairs;
    dispatcher.found = &nextPairs;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
  }
  ~Impl() {
    // Pairs first, in one pass: removing objects one by one would walk every pair for each.
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    btBroadphasePairArray& all = cache->getOverlappingPairArray();
    while (all.size() > 0) {
      btBroadphasePair& p = all[all.size() - 1];
      cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &dispatcher);
    }
    for (Slot& s : slots)
      if (s.inWorld) world.removeCollisionObject(s.object.get());
  }

  Slot* get(ColliderId id) {
    if (id.index >= slots.size()) return nullptr;
    Slot& s = slots[id.index];
    return s.used && s.generation == id.generation ? &s : nullptr;
  }
  const Slot* get(ColliderId id) const { return const_cast<Impl*>(this)->get(id); }
  ColliderId idOf(std::uint32_t index) const { return {index, slots[index].generation}; }

  void addToWorld(Slot& s) {
    btCollisionObject* o = s.object.get();
    o->setUserIndex2(flagsOf(s));
    if (auto* rb = btRigidBody::upcast(o)) {
      world.addRigidBody(rb, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
      if (!s.kinematic) world.dynamic.push_back(rb);
    } else {
      world.addCollisionObject(o, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
    // Triggers and moving colliders stay awake so their pairs are always tested.
    if (s.trigger || s.kinematic || (!s.body && !s.isStatic)) o->forceActivationState(DISABLE_DEACTIVATION);
    s.inWorld = true;
    s.movedAt = steps + 1;
    grid.insert(s, static_cast<std::uint32_t>(o->getUserIndex()));
    if (grid.crowded()) grid.spread(slots);
  }

  void removeFromWorld(Slot& s, std::uint32_t index) {
    if (!s.inWorld) return;
    btCollisionObject* o = s.object.get();
    if (auto* rb = btRigidBody::upcast(o)) {
      auto& d = world.dynamic;
      d.erase(std::remove(d.begin(), d.end(), rb), d.end());
    }
    grid.remove(s, index);
    world.removeCollisionObject(o);
    s.inWorld = false;
    forgetPairs(index);
  }

  // A collider that leaves the world is no longer overlapping anything: coming back is new.
  void forgetPairs(std::uint32_t index) {
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [index](std::uint64_t k) {
                                 return static_cast<std::uint32_t>(k >> 32) == index ||
                                        static_cast<std::uint32_t>(k) == index;
                               }),
                pairs.end());
  }

  // Re-enters the world so the broadphase re-reads the collider's kind.
  void refresh(Slot& s, std::uint32_t index) {
    if (!s.inWorld) return;
    removeFromWorld(s, index);
    addToWorld(s);
  }

  void setCollisionFlags(Slot& s) {
    btCollisionObject* o = s.object.get();
    int f = o->getCollisionFlags() &
            ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.body) {
      if (s.kinematic) f |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      f |= s.isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (s.trigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(f);
  }

  // Builds the collision object for the slot's current kind (plain collider or rigid body).
  void rebuildObject(Slot& s, std::uint32_t index) {
    removeFromWorld(s, index);
    btVector3 velocity(0, 0, 0), spin(0, 0, 0);
    if (auto* old = s.object ? btRigidBody::upcast(s.object.get()) : nullptr) {
      velocity = old->getLinearVelocity();
      spin = old->getAngularVelocity();
    }
    const btTransform t = shapeTransform(s);
    if (s.body) {
      const float mass = s.kinematic ? 0.0f : s.bodyDesc.mass;
      btVector3 inertia(0, 0, 0);
      if (mass > 0.0f) s.shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape.get(), inertia);
      info.m_startWorldTransform = t;
      info.m_linearDamping = 1.0f - std::exp(-std::max(0.0f, s.bodyDesc.drag));
      info.m_angularDamping = 1.0f - std::exp(-std::max(0.0f, s.bodyDesc.angularDrag));
      auto rb = std::make_unique<btRigidBody>(info);
      if (!s.kinematic) {
        rb->setLinearVelocity(velocity);
        rb->setAngularVelocity(spin);
        if (!s.bodyDesc.useGravity) {
          rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
          rb->setGravity(btVector3(0, 0, 0));
        }
      }
      s.object = std::move(rb);
    } else {
      s.object = std::make_unique<btCollisionObject>();
      s.object->setCollisionShape(s.shape.get());
      s.object->setWorldTransform(t);
    }
    s.object->setInterpolationWorldTransform(t);
    s.object->setUserIndex(static_cast<int>(index));
    setCollisionFlags(s);
    if (s.enabled) addToWorld(s);
  }

  void makeEntries() {
    std::sort(nextPairs.begin(), nextPairs.end());
    nextPairs.erase(std::unique(nextPairs.begin(), nextPairs.end()), nextPairs.end());
    auto old = pairs.begin();
    for (std::uint64_t key : nextPairs) {
      while (old != pairs.end() && *old < key) ++old;
      if (old != pairs.end() && *old == key) continue;
      const auto a = static_cast<std::uint32_t>(key >> 32), b = static_cast<std::uint32_t>(key);
      // The trigger comes first; of two triggers, the lower id.
      if (slots[a].trigger) entries.push_back({idOf(a), idOf(b)});
      else entries.push_back({idOf(b), idOf(a)});
    }
    pairs.swap(nextPairs);
    nextPairs.clear();
  }
};

namespace {

// Slab test of a ray against tree nodes' boxes: where the ray enters a box, within [0, limit].
// Four lanes at a time, the fourth repeating x: each lane's distances are the plain test's
// roundings, and the farthest entry and nearest exit do not depend on the order they are taken in.
struct RaySlabs {
  alignas(16) float o[4], inv[4];
  RaySlabs(const btVector3& origin, const btVector3& inverse) {
    for (int i = 0; i < 4; ++i) {
      o[i] = origin[i % 3];
      inv[i] = inverse[i % 3];  // a zero direction component has a huge (finite) inverse
    }
  }
  bool enters(const btVector3& lo, const btVector3& hi, float limit, float& enter) const {
#if defined(__SSE2__)
    const __m128 origin = _mm_load_ps(o), inverse = _mm_load_ps(inv);
    const __m128 l = _mm_loadu_ps(&lo[0]), h = _mm_loadu_ps(&hi[0]);
    const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_shuffle_ps(l, l, _MM_SHUFFLE(0, 2, 1, 0)), origin), inverse);
    const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_shuffle_ps(h, h, _MM_SHUFFLE(0, 2, 1, 0)), origin), inverse);
    __m128 in = _mm_min_ps(a, b), out = _mm_max_ps(a, b);
    in = _mm_max_ps(in, _mm_movehl_ps(in, in));
    in = _mm_max_ss(_mm_max_ss(in, _mm_shuffle_ps(in, in, 1)), _mm_setzero_ps());  // +0 over -0, as the plain test
    out = _mm_min_ps(out, _mm_movehl_ps(out, out));
    out = _mm_min_ss(_mm_min_ss(out, _mm_shuffle_ps(out, out, 1)), _mm_set_ss(limit));
    enter = _mm_cvtss_f32(in);
    return _mm_comile_ss(in, out) != 0;
#else
    float t0 = 0.0f, t1 = limit;
    for (int i = 0; i < 3; ++i) {
      const float a = (lo[i] - o[i]) * inv[i], b = (hi[i] - o[i]) * inv[i];
      t0 = std::max(t0, std::min(a, b));
      t1 = std::min(t1, std::max(a, b));
    }
    enter = t0;
    return t0 <= t1;
#endif
  }
};

template <class Query>
struct LeafVisitor : btDbvt::ICollide {
  Query& query;
  explicit LeafVisitor(Query& q) : query(q) {}
  void Process(const btDbvtNode* leaf) override { query.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
};

struct RayQuery : btBroadphaseRayCallback {
  const std::vector<Slot>& slots;
  btVector3 origin, dir;
  float best;
  std::uint32_t mask;
  bool hitTriggers;
  std::optional<RayHit> hit;
  // Where the nearest hit so far was met in the order the colliders are tested: its place among
  // the large colliders, or kFromGrid (after all of them).
  static constexpr std::uint32_t kFromGrid = 0xffffffffu;
  std::uint32_t order = 0, bestOrder = kFromGrid;

  RayQuery(const std::vector<Slot>& s, const btVector3& o, const btVector3& d, float length, std::uint32_t m, bool t)
      : slots(s), origin(o), dir(d), best(length), mask(m), hitTriggers(t) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    const Slot& s = slots[index];
    if (!(mask & (1u << s.layer)) || (s.trigger && !hitTriggers)) return true;
    const btTransform& xf = object->getWorldTransform();
    const btVector3 lo = xf.invXform(origin);
    const btVector3 ld = xf.getBasis().transpose() * dir;
    if (containsPoint(s, lo)) return true;
    float t = 0.0f;
    btVector3 n;
    bool found = false;
    switch (s.type) {
      case ShapeType::Box: found = rayBox(lo, ld, s.halfExtents, t, n); break;
      case ShapeType::Sphere:
        found = raySphere(lo, ld, btVector3(0, 0, 0), s.radius, t);
        if (found) n = (lo + ld * t) / s.radius;
        break;
      case ShapeType::Capsule: found = rayCapsule(lo, ld, s.axis, s.halfSegment, s.radius, t, n); break;
      case ShapeType::Mesh: {
        MeshRayCallback cb(lo, lo + ld * best);
        nearestTriangle(*s.mesh, ld, best, best, cb);
        if (cb.hit) {
          found = true;
          t = cb.m_hitFraction * best;
          n = cb.normal.normalized();
        }
        break;
      }
    }
    if (found && t < best) take(index, s, xf, t, n);
    return true;
  }

  void take(std::uint32_t index, const Slot& s, const btTransform& xf, float t, const btVector3& n) {
    best = t;
    bestOrder = order;
    RayHit h;
    h.collider = {index, s.generation};
    h.distance = t;
    h.point = gl(origin + dir * t);
    h.normal = gl(xf.getBasis() * n);
    hit = h;
  }

  // A large mesh, tested after everything else although it comes `place`-th among the large
  // colliders: its triangle tree is walked only as far as the nearest hit so far, not along the
  // whole ray. The hit comes out as testing it in its place would have given it: its distance
  // worked out over `length` (the ray's length when it would have been tested), and a tie won
  // against what was met after that place. Returns the distance of its own hit, if any.
  std::optional<float> processMesh(const btBroadphaseProxy* proxy, std::uint32_t place, float length) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    const Slot& s = slots[index];
    if (!(mask & (1u << s.layer)) || (s.trigger && !hitTriggers)) return std::nullopt;
    const btTransform& xf = object->getWorldTransform();
    const btVector3 lo = xf.invXform(origin);
    const btVector3 ld = xf.getBasis().transpose() * dir;
    // The segment as long as when it would have been tested, searched only up to the nearest hit.
    MeshRayCallback cb(lo, lo + ld * length);
    nearestTriangle(*s.mesh, ld, length, best, cb);
    if (!cb.hit) return std::nullopt;
    const float t = cb.m_hitFraction * length;
    if (t < best || (t == best && bestOrder > place)) {
      const std::uint32_t was = order;
      order = place;
      take(index, s, xf, t, cb.normal.normalized());
      order = was;
    }
    return t;
  }
};

struct SphereQuery : btBroadphaseAabbCallback {
  const std::vector<Slot>& slots;
  btVector3 center;
  float radius;
  std::uint32_t mask;
  bool hitTriggers;
  std::span<ColliderId> out;
  std::size_t count = 0;

  SphereQuery(const std::vector<Slot>& s, const btVector3& c, float r, std::uint32_t m, bool t, std::span<ColliderId> o)
      : slots(s), center(c), radius(r), mask(m), hitTriggers(t), out(o) {}

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    const Slot& s = slots[index];
    if (!(mask & (1u << s.layer)) || (s.trigger && !hitTriggers)) return true;
    const btVector3 c = object->getWorldTransform().invXform(center);
    bool touching = false;
    switch (s.type) {
      case ShapeType::Box: {
        const btVector3 q(std::clamp(c.x(), -s.halfExtents.x, s.halfExtents.x),
                          std::clamp(c.y(), -s.halfExtents.y, s.halfExtents.y),
                          std::clamp(c.z(), -s.halfExtents.z, s.halfExtents.z));
        touching = (c - q).length2() <= radius * radius;
        break;
      }
      case ShapeType::Sphere: touching = c.length2() <= (radius + s.radius) * (radius + s.radius); break;
      case ShapeType::Capsule: {
        const float r = radius + s.radius;
        touching = (c - segmentClosest(c, s.axis, s.halfSegment)).length2() <= r * r;
        break;
      }
      case ShapeType::Mesh: {
        MeshSphereCallback cb(c, radius);
        const btVector3 e(radius, radius, radius);
        static_cast<btBvhTriangleMeshShape*>(s.shape.get())->processAllTriangles(&cb, c - e, c + e);
        touching = cb.hit;
        break;
      }
    }
    if (touching) {
      if (count < out.size()) out[count] = {index, s.generation};
      ++count;
    }
    return true;
  }
};

// Contacts of a capsule with what its bounds touch, for character movement.
struct CapsuleQuery {
  const std::vector<Slot>& slots;
  overlap::Segment seg;
  float radius, skin;
  std::uint32_t mask;
  ColliderId ignore;
  std::span<CapsuleContact> out;
  std::size_t count = 0;

  void add(std::uint32_t index, const Slot& s, const overlap::Contact& c) {
    if (count < out.size()) out[count] = {{index, s.generation}, c.normal, c.depth, c.point, c.edge};
    ++count;
  }

  struct Triangles : btTriangleCallback {
    CapsuleQuery& q;
    std::uint32_t index;
    const Slot& slot;
    overlap::Segment local;  // the capsule in the mesh's frame
    const btTransform& xf;
    Triangles(CapsuleQuery& query, std::uint32_t i, const Slot& s, const overlap::Segment& l, const btTransform& t)
        : q(query), index(i), slot(s), local(l), xf(t) {}
    void processTriangle(btVector3* tri, int, int) override {
      overlap::Contact c;
      if (!overlap::capsuleTriangleContact(local, q.radius, gl(tri[0]), gl(tri[1]), gl(tri[2]), q.skin, c)) return;
      c.normal = gl(xf.getBasis() * bt(c.normal));
      c.point = gl(xf * bt(c.point));
      q.add(index, slot, c);
    }
  };

  bool process(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto index = static_cast<std::uint32_t>(object->getUserIndex());
    const Slot& s = slots[index];
    if (!(mask & (1u << s.layer)) || s.trigger || (s.body && !s.kinematic)) return true;
    if (ignore.index == index && ignore.generation == s.generation) return true;
    const btTransform& xf = object->getWorldTransform();
    overlap::Contact c;
    bool found = false;
    switch (s.type) {
      case ShapeType::Box:
        found = overlap::capsuleBoxContact(seg, radius, boxOf(s, xf), skin, c);
        break;
      case ShapeType::Sphere:
        found = overlap::capsuleSphereContact(seg, radius, gl(xf.getOrigin()), s.radius, skin, c);
        break;
      case ShapeType::Capsule:
        found = overlap::capsuleCapsuleContact(seg, radius, segmentOf(s, xf), s.radius, skin, c);
        break;
      case ShapeType::Mesh: {
        const overlap::Segment local{gl(xf.invXform(bt(seg.a))), gl(xf.invXform(bt(seg.b)))};
        const glm::vec3 reach(radius + skin);
        const glm::vec3 lo = glm::min(local.a, local.b) - reach, hi = glm::max(local.a, local.b) + reach;
        Triangles cb(*this, index, s, local, xf);
        static_cast<btBvhTriangleMeshShape*>(s.shape.get())->processAllTriangles(&cb, bt(lo), bt(hi));
        return true;
      }
    }
    if (found) add(index, s, c);
    return true;
  }
};

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::addCollider(const ColliderDesc& desc, const glm::vec3& position, const glm::quat& rotation) {
  const Shape& shape = desc.shape;
  auto fail = [&desc](const std::string& what) {
    log::error("physics: " + (desc.label.empty() ? std::string() : std::string(desc.label) + ": ") + what);
  };
  Slot s;
  s.type = shape.type;
  switch (shape.type) {
    case ShapeType::Box:
      if (!positive(shape.halfExtents.x) || !positive(shape.halfExtents.y) || !positive(shape.halfExtents.z)) {
        fail("a box collider needs positive half extents; the collider is left out");
        return {};
      }
      s.halfExtents = shape.halfExtents;
      s.shape = std::make_unique<btBoxShape>(bt(shape.halfExtents));
      break;
    case ShapeType::Sphere:
      if (!positive(shape.radius)) {
        fail("a sphere collider needs a positive radius; the collider is left out");
        return {};
      }
      s.radius = shape.radius;
      s.shape = std::make_unique<btSphereShape>(shape.radius);
      break;
    case ShapeType::Capsule: {
      if (!positive(shape.radius) || !std::isfinite(shape.height) || shape.axis < 0 || shape.axis > 2) {
        fail("a capsule collider needs a positive radius, a height and an axis 0..2; "
                   "the collider is left out");
        return {};
      }
      s.radius = shape.radius;
      s.axis = shape.axis;
      // A height below the diameter leaves a sphere, as the editor's capsule does.
      const float cylinder = std::max(0.0f, shape.height - 2.0f * shape.radius);
      s.halfSegment = cylinder * 0.5f;
      if (shape.axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(shape.radius, cylinder);
      else if (shape.axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(shape.radius, cylinder);
      else s.shape = std::make_unique<btCapsuleShape>(shape.radius, cylinder);
      break;
    }
    case ShapeType::Mesh: {
      const TriangleMesh* m = shape.mesh;
      if (!m || m->empty() || m->indices.size() % 3 != 0) {
        fail("a mesh collider needs triangles; the collider is left out");
        return {};
      }
      for (const glm::vec3& v : m->vertices)
        if (!finite(v)) {
          fail("a mesh collider has a vertex that is not a number; the collider is left out");
          return {};
        }
      for (std::uint32_t i : m->indices)
        if (i >= m->vertices.size()) {
          fail("a mesh collider's triangle names vertex " + std::to_string(i) + " of " +
                     std::to_string(m->vertices.size()) + "; the collider is left out");
          return {};
        }
      auto data = std::make_unique<MeshData>();
      data->indices.assign(m->indices.begin(), m->indices.end());
      data->vertices.reserve(m->vertices.size() * 3);
      for (const glm::vec3& v : m->vertices) data->vertices.insert(data->vertices.end(), {v.x, v.y, v.z});
      data->array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(data->indices.size() / 3), data->indices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(m->vertices.size()), data->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
      s.shape = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
      data->grid.build(data->indices, data->vertices);
      s.mesh = std::move(data);
      break;
    }
  }
  if (!finite(desc.center) || !finite(position) || !std::isfinite(rotation.w) || !std::isfinite(rotation.x) ||
      !std::isfinite(rotation.y) || !std::isfinite(rotation.z)) {
    fail("a collider's position or rotation is not a number; the collider is left out");
    return {};
  }
  s.center = desc.center;
  s.pose = {position, rotation};
  s.layer = std::clamp(desc.layer, 0, 31);
  s.trigger = desc.isTrigger;
  s.isStatic = desc.motion == Motion::Static;
  s.used = true;

  std::uint32_t index;
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
    s.generation = impl_->slots[index].generation + 1;
    impl_->slots[index] = std::move(s);
  } else {
    index = static_cast<std::uint32_t>(impl_->slots.size());
    impl_->slots.push_back(std::move(s));
  }
  ++impl_->live;
  impl_->rebuildObject(impl_->slots[index], index);
  return impl_->idOf(index);
}

void PhysicsWorld::removeCollider(ColliderId id) {
  Slot* s = impl_->get(id);
  if (!s) return;
  if (s->body && !s->kinematic) {
    auto& d = impl_->dynamicIds;
    d.erase(std::remove(d.begin(), d.end(), id), d.end());
  }
  impl_->removeFromWorld(*s, id.index);
  const std::uint32_t generation = s->generation;
  *s = Slot{};
  s->generation = generation;
  impl_->freeSlots.push_back(id.index);
  --impl_->live;
}

bool PhysicsWorld::contains(ColliderId id) const noexcept { return impl_->get(id) != nullptr; }

void PhysicsWorld::follow(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
  if (Slot* s = impl_->get(id); s && !(s->body && !s->kinematic)) impl_->place(*s, id.index, position, rotation);
}

void PhysicsWorld::prefetch(ColliderId id) const noexcept {
  if (id.index < impl_->slots.size()) prefetchLines(&impl_->slots[id.index], sizeof(Slot));
}

void PhysicsWorld::prefetchObject(ColliderId id) const noexcept {
  if (id.index >= impl_->slots.size()) return;
  if (const btCollisionObject* o = impl_->slots[id.index].object.get()) {
    prefetchLines(o, sizeof(btCollisionObject));
  }
}

void PhysicsWorld::setTransform(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
  if (Slot* s = impl_->get(id)) impl_->place(*s, id.index, position, rotation);
}

Pose PhysicsWorld::transform(ColliderId id) const {
  const Slot* s = impl_->get(id);
  if (!s) return {};
  if (!(s->body && !s->kinematic)) return s->pose;
  const btTransform& t = s->object->getWorldTransform();
  Pose p;
  p.rotation = gl(t.getRotation());
  p.position = gl(t.getOrigin()) - p.rotation * s->center;
  return p;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  Slot* s = impl_->get(id);
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  if (enabled) {
    if (s->body && !s->kinematic) {  // a dynamic body may have been teleported while out
      s->object->setWorldTransform(shapeTransform(*s));
      s->object->setInterpolationWorldTransform(shapeTransform(*s));
    }
    impl_->addToWorld(*s);
  } else {
    if (s->body && !s->kinematic) s->pose = transform(id);
    impl_->removeFromWorld(*s, id.index);
  }
}

bool PhysicsWorld::isEnabled(ColliderId id) const noexcept {
  const Slot* s = impl_->get(id);
  return s && s->enabled;
}

void PhysicsWorld::setTrigger(ColliderId id, bool isTrigger) {
  Slot* s = impl_->get(id);
  if (!s || s->trigger == isTrigger) return;
  s->trigger = isTrigger;
  impl_->setCollisionFlags(*s);
  impl_->refresh(*s, id.index);
}

bool PhysicsWorld::isTrigger(ColliderId id) const noexcept {
  const Slot* s = impl_->get(id);
  return s && s->trigger;
}

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  if (Slot* s = impl_->get(id)) s->layer = std::clamp(layer, 0, 31);
}

int PhysicsWorld::layer(ColliderId id) const noexcept {
  const Slot* s = impl_->get(id);
  return s ? s->layer : 0;
}

std::size_t PhysicsWorld::colliderCount() const noexcept { return impl_->live; }

void PhysicsWorld::attachBody(ColliderId id, const BodyDesc& desc) {
  Slot* s = impl_->get(id);
  if (!s) return;
  BodyDesc d = desc;
  if (!positive(d.mass)) {
    log::error("physics: a rigid body needs a positive mass; it gets 1");
    d.mass = 1.0f;
  }
  if (s->type == ShapeType::Mesh && !d.isKinematic) {
    log::error("physics: a mesh collider cannot carry a dynamic rigid body; it is made kinematic");
    d.isKinematic = true;
  }
  const bool wasDynamic = s->body && !s->kinematic;
  if (wasDynamic) s->pose = transform(id);
  s->body = true;
  s->kinematic = d.isKinematic;
  s->bodyDesc = d;
  auto& ids = impl_->dynamicIds;
  if (wasDynamic && s->kinematic) ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  if (!wasDynamic && !s->kinematic) ids.push_back(id);
  impl_->rebuildObject(*s, id.index);
}

void PhysicsWorld::detachBody(ColliderId id) {
  Slot* s = impl_->get(id);
  if (!s || !s->body) return;
  if (!s->kinematic) {
    s->pose = transform(id);
    auto& ids = impl_->dynamicIds;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  }
  s->body = false;
  s->kinematic = false;
  impl_->rebuildObject(*s, id.index);
}

bool PhysicsWorld::hasBody(ColliderId id) const noexcept {
  const Slot* s = impl_->get(id);
  return s && s->body;
}

bool PhysicsWorld::isDynamic(ColliderId id) const noexcept {
  const Slot* s = impl_->get(id);
  return s && s->body && !s->kinematic;
}

void PhysicsWorld::setKinematic(ColliderId id, bool kinematic) {
  Slot* s = impl_->get(id);
  if (!s || !s->body || s->kinematic == kinematic) return;
  BodyDesc d = s->bodyDesc;
  d.isKinematic = kinematic;
  attachBody(id, d);
}

void PhysicsWorld::setUseGravity(ColliderId id, bool useGravity) {
  Slot* s = impl_->get(id);
  if (!s || !s->body) return;
  s->bodyDesc.useGravity = useGravity;
  auto* rb = btRigidBody::upcast(s->object.get());
  if (!rb || s->kinematic) return;
  if (useGravity) {
    rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(impl_->world.getGravity());
  } else {
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(btVector3(0, 0, 0));
  }
  rb->activate(true);
}

void PhysicsWorld::setMass(ColliderId id, float mass) {
  Slot* s = impl_->get(id);
  if (!s || !s->body || !positive(mass)) return;
  s->bodyDesc.mass = mass;
  auto* rb = btRigidBody::upcast(s->object.get());
  if (!rb || s->kinematic) return;
  btVector3 inertia(0, 0, 0);
  s->shape->calculateLocalInertia(mass, inertia);
  rb->setMassProps(mass, inertia);
  rb->updateInertiaTensor();
}

void PhysicsWorld::addForce(ColliderId id, const glm::vec3& force, ForceMode mode) {
  Slot* s = impl_->get(id);
  if (!s || !s->body || s->kinematic || !finite(force)) return;  // kinematic bodies ignore forces
  auto* rb = btRigidBody::upcast(s->object.get());
  switch (mode) {
    case ForceMode::Force: s->pendingForce += force; break;
    case ForceMode::Acceleration: s->pendingForce += force * s->bodyDesc.mass; break;
    case ForceMode::Impulse: rb->applyCentralImpulse(bt(force)); break;
    case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + bt(force)); break;
  }
  rb->activate(true);
}

glm::vec3 PhysicsWorld::velocity(ColliderId id) const {
  const Slot* s = impl_->get(id);
  if (!s || !s->body) return glm::vec3(0.0f);
  return gl(btRigidBody::upcast(s->object.get())->getLinearVelocity());
}

void PhysicsWorld::setVelocity(ColliderId id, const glm::vec3& v) {
  Slot* s = impl_->get(id);
  if (!s || !s->body || s->kinematic || !finite(v)) return;
  auto* rb = btRigidBody::upcast(s->object.get());
  rb->setLinearVelocity(bt(v));
  rb->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(ColliderId id) const {
  const Slot* s = impl_->get(id);
  if (!s || !s->body) return glm::vec3(0.0f);
  return gl(btRigidBody::upcast(s->object.get())->getAngularVelocity());
}

std::span<const ColliderId> PhysicsWorld::dynamicBodies() const noexcept { return impl_->dynamicIds; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  if (!finite(g)) return;
  impl_->world.setGravity(bt(g));
  // Bodies keep the gravity they were added with; hand them the new one.
  for (ColliderId id : impl_->dynamicIds) {
    Slot* s = impl_->get(id);
    if (s && s->bodyDesc.useGravity) {
      auto* rb = btRigidBody::upcast(s->object.get());
      rb->setGravity(bt(g));
      rb->activate(true);
    }
  }
}

glm::vec3 PhysicsWorld::gravity() const { return gl(impl_->world.getGravity()); }

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.entries.clear();
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  w.dispatcher.step = ++w.steps;
  w.nextPairs.clear();
  if (w.dynamicIds.empty()) {
    w.world.performDiscreteCollisionDetection();
  } else {
    const int n = std::clamp(static_cast<int>(std::ceil(dt / kSubstep - 1e-3f)), 1, kMaxSubsteps);
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
      for (ColliderId id : w.dynamicIds) {
        Slot& s = w.slots[id.index];
        if (s.inWorld && s.pendingForce != glm::vec3(0.0f))
          btRigidBody::upcast(s.object.get())->applyCentralForce(bt(s.pendingForce));
      }
      w.world.stepSimulation(h, 0);
    }
    for (ColliderId id : w.dynamicIds) {
      Slot& s = w.slots[id.index];
      s.pendingForce = glm::vec3(0.0f);
      const btTransform& t = s.object->getWorldTransform();
      s.pose.rotation = gl(t.getRotation());
      s.pose.position = gl(t.getOrigin()) - s.pose.rotation * s.center;
    }
    w.world.updateAabbs();  // rays after the step see where the bodies went
    for (ColliderId id : w.dynamicIds)
      if (w.slots[id.index].inWorld) w.grid.update(w.slots[id.index], id.index);
  }
  w.makeEntries();
}

std::span<const TriggerEntry> PhysicsWorld::triggerEntries() const noexcept { return impl_->entries; }

bool PhysicsWorld::overlapping(ColliderId a, ColliderId b) const noexcept {
  if (!contains(a) || !contains(b)) return false;
  return std::binary_search(impl_->pairs.begin(), impl_->pairs.end(), pairKey(a.index, b.index));
}

std::optional<RayHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, TriggerHits triggers) const {
  ++impl_->rays;
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  if (!(len > 0.0f) || !std::isfinite(len) || !finite(origin) || !(maxDistance > 0.0f)) return std::nullopt;
  const float dist = std::min(maxDistance, kMaxRayDistance);
  const btVector3 o = bt(origin), d = bt(direction / len);
  RayQuery q(impl_->slots, o, d, dist, layerMask, triggers == TriggerHits::Hit);
  // The broadphase's two trees, walked nearer child first and cut off beyond the nearest hit so
  // far (Bullet's own walk visits everything along the whole ray, with a fresh stack each time).
  const RaySlabs slabs(o, q.m_rayDirectionInverse);
  Impl& w = *impl_;
  const std::uint32_t stamp = ++w.rayStamp;
  auto test = [&](std::uint32_t index) {
    const Slot& s = w.slots[index];
    if (s.rayStamp == stamp) return;  // met in an earlier cell
    s.rayStamp = stamp;
    const btBroadphaseProxy* p = s.object->getBroadphaseHandle();
    float enter;
    if (slabs.enters(p->m_aabbMin, p->m_aabbMax, q.best, enter)) q.process(p);
  };
  // Large meshes wait until the cells are walked (see processMesh), with the ray's length as it
  // stood when they came up.
  struct Deferred {
    std::uint32_t index, place;
    float length;
  };
  Deferred meshes[8];
  std::uint32_t deferred = 0;
  for (std::uint32_t index : w.grid.large) {
    if (w.slots[index].type == ShapeType::Mesh && deferred < std::size(meshes)) {
      meshes[deferred++] = {index, q.order++, q.best};
      continue;
    }
    test(index);
    ++q.order;
  }
  q.order = RayQuery::kFromGrid;
  // The ray's stretch over the cells in use, then cell by cell along it.
  const RayGrid& g = w.grid;
  if (g.bounds[2] >= g.bounds[0]) {
    const btVector3 lo(g.bounds[0] * RayGrid::kCell, -BT_LARGE_FLOAT, g.bounds[1] * RayGrid::kCell);
    const btVector3 hi((g.bounds[2] + 1) * RayGrid::kCell, BT_LARGE_FLOAT, (g.bounds[3] + 1) * RayGrid::kCell);
    float t;
    if (slabs.enters(lo, hi, q.best, t)) {
      const btVector3 start = o + d * t;
      const int x = std::clamp(RayGrid::cellOf(start.x()), g.bounds[0], g.bounds[2]);
      const int z = std::clamp(RayGrid::cellOf(start.z()), g.bounds[1], g.bounds[3]);
      CellWalk walk(o, d, RayGrid::kCell, x, z, static_cast<float>(x) * RayGrid::kCell, static_cast<float>(z) * RayGrid::kCell,
                    g.bounds);
      do g.each(g.bucket(walk.x, walk.z), test);
      while (q.best > walk.exit() && walk.step());  // on while the nearest hit lies beyond this cell
    }
  }
  float meshBest = dist;  // what the meshes before each one would have cut the ray to
  for (std::uint32_t i = 0; i < deferred; ++i) {
    const Slot& s = w.slots[meshes[i].index];
    s.rayStamp = stamp;
    const float length = std::min(meshes[i].length, meshBest);
    const btBroadphaseProxy* p = s.object->getBroadphaseHandle();
    float enter;
    if (!slabs.enters(p->m_aabbMin, p->m_aabbMax, std::min(q.best, length), enter)) continue;
    if (const std::optional<float> t = q.processMesh(p, meshes[i].place, length); t && *t < meshBest) meshBest = *t;
  }
  return q.hit;
}

std::size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, std::span<ColliderId> out,
                                        std::uint32_t layerMask, TriggerHits triggers) const {
  if (!finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  SphereQuery q(impl_->slots, bt(center), radius, layerMask, triggers == TriggerHits::Hit, out);
  const btVector3 e(radius, radius, radius);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(bt(center) - e, bt(center) + e);
  LeafVisitor<SphereQuery> visit{q};
  for (btDbvt& tree : impl_->broadphase.m_sets) tree.collideTV(tree.m_root, bounds, visit);
  return q.count;
}

std::size_t PhysicsWorld::capsuleContacts(const glm::vec3& a, const glm::vec3& b, float radius, float skin,
                                          std::span<CapsuleContact> out, std::uint32_t layerMask,
                                          ColliderId ignore) const {
  if (!finite(a) || !finite(b) || !positive(radius) || !(skin >= 0.0f) || !std::isfinite(skin)) return 0;
  CapsuleQuery q{impl_->slots, {a, b}, radius, skin, layerMask, ignore, out};
  const glm::vec3 reach(radius + skin);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(bt(glm::min(a, b) - reach), bt(glm::max(a, b) + reach));
  LeafVisitor<CapsuleQuery> visit{q};
  for (btDbvt& tree : impl_->broadphase.m_sets) tree.collideTV(tree.m_root, bounds, visit);
  return q.count;
}

std::uint64_t PhysicsWorld::raycastCount() const noexcept { return impl_->rays; }

}  // namespace engine

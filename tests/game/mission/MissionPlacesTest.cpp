// The five missions' places: each built from the shared pieces of templates/places.yaml, and the
// level's cover boxes, left undrawn by the level, drawn by pieces standing on them at their size,
// so that what a player takes for cover is what stops the bullets; dressing in the player's way
// is solid for the player's body.
#include "support/World.h"

#include "engine/nav/Navigation.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneObject.h"
#include "kits/fps/PlayerBlocker.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using testing_support::World;

namespace {

const char* const kMissionScenes[] = {"4_Mission1", "5_Mission2", "6_Mission3", "7_Mission4", "8_Mission5"};

// Where a drawn primitive reaches, as a box in the frame `toFrame` (its corners' bounds).
struct Bounds {
  glm::vec3 lo{1e9f}, hi{-1e9f};
  void add(const glm::mat4& toFrame, const engine::SceneObject& o, std::string_view mesh) {
    const float height = mesh.find("Cylinder") != std::string_view::npos ? 1.0f : 0.5f;  // half height
    const engine::Transform& t = o.transform;
    const glm::mat4 m = toFrame * glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
                        glm::scale(glm::mat4(1), t.lossyScale());
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 p = glm::vec3(m * glm::vec4(c & 1 ? 0.5f : -0.5f, c & 2 ? height : -height, c & 4 ? 0.5f : -0.5f, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
};

class MissionPlaces : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(w.eng.scenes().loadBuildList(OUTPOST_ASSETS_DIR, error)) << error;
  }
  World w;
};

}  // namespace

TEST_P(MissionPlaces, EveryCoverBoxIsDrawnByPiecesStandingOnItAtItsSize) {
  ASSERT_TRUE(w.eng.scenes().switchTo(GetParam()));
  w.frames(1);
  auto* level = w.eng.find("Level");
  ASSERT_NE(level, nullptr);
  auto* renderer = level->getComponent<engine::MeshRenderer>();
  auto* collider = level->getComponent<engine::MeshCollider>();
  ASSERT_TRUE(renderer && collider);
  ASSERT_TRUE(std::any_of(renderer->materialNames.begin(), renderer->materialNames.end(),
                          [](const std::string& m) { return m.find("Hidden") != std::string::npos; }))
      << "the level leaves its cover to the pieces";
  int covers = 0;
  for (const std::vector<float>& b : collider->boxes) {
    const glm::vec3 centre(b[0], b[1], b[2]), size(b[3], b[4], b[5]);
    const bool ground = size.y < 0.25f * std::min(size.x, size.z), wall = std::max(size.x, size.z) > 8;
    if (ground || wall) continue;  // drawn by the level itself
    ++covers;
    // The box's own frame: its centre at the origin, its turn undone.
    const glm::mat4 toBox = glm::inverse(glm::rotate(glm::translate(glm::mat4(1), centre), glm::radians(b.size() > 6 ? b[6] : 0.0f), {0, 1, 0}));
    Bounds drawn;
    for (auto& o : w.eng.objects()) {
      auto* r = o->getComponent<engine::MeshRenderer>();
      if (!r || o.get() == level || !o->activeInHierarchy() || r->materialNames.empty()) continue;
      const glm::vec3 at = glm::vec3(toBox * glm::vec4(o->transform.position(), 1));
      if (glm::any(glm::greaterThan(glm::abs(at), size * 0.5f + 0.05f))) continue;  // not standing in this box
      if (r->materialNames.front().find("Additive") != std::string::npos) continue;  // lights, not bulk
      drawn.add(toBox, *o, r->mesh);
    }
    const std::string where = "box at " + std::to_string(centre.x) + ", " + std::to_string(centre.z);
    EXPECT_TRUE(glm::all(glm::lessThanEqual(drawn.lo, -size * 0.5f + 0.06f)) &&
                glm::all(glm::greaterThanEqual(drawn.hi, size * 0.5f - 0.06f)))
        << where << ": the pieces leave part of the box undrawn";
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(drawn.lo, -size * 0.5f - 0.3f)) &&
                glm::all(glm::lessThanEqual(drawn.hi, size * 0.5f + 0.3f)))
        << where << ": the pieces look bigger than the cover they stand for";
  }
  EXPECT_GE(covers, 4);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionPlaces, ::testing::ValuesIn(kMissionScenes),
                         [](const auto& info) { return std::string(info.param).substr(2); });

// The pieces each mission places, by the scene files themselves.
// Scenery that stops the player's body (PlayerBlocker) is solid once the play is on: none stands
// where the player is put (only the jeep the player rides in waits until the player is out).
TEST_P(MissionPlaces, SceneryThatStopsThePlayerIsSolidOnceThePlayIsOn) {
  ASSERT_TRUE(w.eng.scenes().switchTo(GetParam()));
  w.seconds(8);
  std::vector<kits::fps::PlayerBlocker*> blockers;
  w.eng.findObjectsOfType(blockers);
  for (const kits::fps::PlayerBlocker* b : blockers) {
    if (b->object().name == "Jeep") continue;
    EXPECT_TRUE(b->solid()) << b->object().path();
  }
}

// Every dressing piece standing on ground the player can walk to stops the player's body. The
// navigation mesh is cut by the level's colliders only, so ground under a piece that a path from
// the player's start reaches is ground the player could walk through the piece on.
TEST_P(MissionPlaces, EveryPieceStandingOnReachableGroundStopsThePlayer) {
  std::vector<std::string> faults;
  engine::TemplateLibrary pieces;
  ASSERT_TRUE(engine::parseTemplates(std::string(OUTPOST_ASSETS_DIR) + "/templates/places.yaml", "places.yaml", pieces, faults));
  auto scene = engine::parseSceneFile(std::string(OUTPOST_ASSETS_DIR) + "/scenes/" + GetParam() + ".yaml", GetParam(), faults);
  ASSERT_TRUE(scene);
  std::vector<std::string> placed;  // the pieces' paths
  auto walk = [&](auto& self, const engine::ObjectDesc& d, const std::string& parent) -> void {
    const std::string path = parent.empty() ? d.name : parent + "/" + d.name;
    if (pieces.count(d.templateName)) placed.push_back(path);
    else for (auto& c : d.children) self(self, c, path);
  };
  for (auto& root : scene->roots) walk(walk, root, "");
  ASSERT_TRUE(w.eng.scenes().switchTo(GetParam()));
  w.seconds(8);
  const engine::SceneObject* player = w.eng.find("Player");
  ASSERT_NE(player, nullptr);
  const engine::NavWorld& nav = engine::Navigation::of(w.eng).world();
  ASSERT_TRUE(nav.hasMesh());
  const auto start = nav.nearestPoint(player->transform.position(), 2.0f);
  ASSERT_TRUE(start);
  int reachable = 0;
  std::vector<glm::vec3> corners;
  for (const std::string& path : placed) {
    const engine::SceneObject* piece = w.eng.find(path);
    ASSERT_NE(piece, nullptr) << path;
    Bounds drawn;
    for (auto& o : w.eng.objects()) {
      auto* r = o->getComponent<engine::MeshRenderer>();
      if (!r || r->materialNames.empty() || r->materialNames.front().find("Additive") != std::string::npos) continue;
      if (o->path().rfind(path + "/", 0) == 0) drawn.add(glm::mat4(1), *o, r->mesh);
    }
    if (drawn.hi.y - drawn.lo.y < 0.4f) continue;  // flat: a road, a rug
    const glm::vec3 mid = (drawn.lo + drawn.hi) * 0.5f, half = (drawn.hi - drawn.lo) * 0.25f;
    bool onReachableGround = false;
    for (const glm::vec2 s : {glm::vec2(0, 0), glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
      const glm::vec3 at(mid.x + s.x * half.x, piece->transform.position().y, mid.z + s.y * half.z);  // on the ground at its origin
      const auto ground = nav.nearestPoint(at, 0.2f);
      if (!ground || nav.findPath(*start, *ground, corners) != engine::PathStatus::Complete || corners.empty() ||
          glm::distance(glm::vec2(corners.back().x, corners.back().z), glm::vec2(ground->x, ground->z)) > 0.1f)
        continue;
      onReachableGround = true;
    }
    if (!onReachableGround) continue;
    ++reachable;
    EXPECT_NE(piece->getComponent<kits::fps::PlayerBlocker>(), nullptr) << path << " stands where the player walks";
  }
  RecordProperty("reachable", reachable);
}

TEST(MissionPlacesShared, EachMissionIsBuiltOfSharedPiecesInAMixOfItsOwn) {
  std::vector<std::string> faults;
  engine::TemplateLibrary pieces;
  ASSERT_TRUE(engine::parseTemplates(std::string(OUTPOST_ASSETS_DIR) + "/templates/places.yaml", "places.yaml", pieces, faults));
  std::map<std::string, std::set<std::string>> used;  // mission -> pieces
  std::map<std::string, int> missionsUsing;
  for (const char* m : kMissionScenes) {
    auto scene = engine::parseSceneFile(std::string(OUTPOST_ASSETS_DIR) + "/scenes/" + m + ".yaml", m, faults);
    ASSERT_TRUE(scene) << m;
    auto walk = [&](auto& self, const engine::ObjectDesc& d) -> void {
      if (pieces.count(d.templateName)) used[m].insert(d.templateName);
      for (auto& c : d.children) self(self, c);
    };
    for (auto& root : scene->roots) walk(walk, root);
    EXPECT_GE(used[m].size(), 6u) << m << " is built of pieces";
    for (auto& p : used[m]) ++missionsUsing[p];
  }
  EXPECT_TRUE(faults.empty()) << faults.front();
  int shared = 0;
  for (auto& [piece, n] : missionsUsing) shared += n >= 3 ? 1 : 0;
  EXPECT_GE(shared, 3) << "pieces reused across missions";
  for (size_t a = 0; a < std::size(kMissionScenes); ++a)
    for (size_t b = a + 1; b < std::size(kMissionScenes); ++b)
      EXPECT_NE(used[kMissionScenes[a]], used[kMissionScenes[b]]) << kMissionScenes[a] << " and " << kMissionScenes[b] << " look alike";
}

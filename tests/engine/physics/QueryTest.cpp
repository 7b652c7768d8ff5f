// Ray casts, sphere overlaps and the layer table they filter by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

using test::ExpectNear;

// Two walls across the ray's path along +z: "near" at z 5 and "far" at z 10, each 1 thick.
struct Lane {
  // Owns both walls, so the two pointers below stay usable only while this Lane lives.
  World world;
  GameObject* nearWall;
  GameObject* farWall;
  Lane() {
    // Names belong to one world's table, so they must be set here before a case looks up "Near" or
    // "Far" through GetMask. The walls themselves are put on their layers by number.
    LayerMask::SetLayerName(world, 8, "Near");
    LayerMask::SetLayerName(world, 9, "Far");
    nearWall = &test::Box(world, "near", {0, 0, 5}, {4, 4, 1});
    nearWall->setLayer(8);
    farWall = &test::Box(world, "far", {0, 0, 10}, {4, 4, 1});
    farWall->setLayer(9);
  }
};

// One mask and the wall it should let the ray reach.
struct MaskCase {
  const char* name;
  // A function instead of a plain int, because the cases are listed before any world exists and
  // GetMask needs the names that Lane has put in its world.
  std::function<int(World&)> mask;
  const char* hit;  // nullptr: nothing
};

class RaycastMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RaycastMask, HitsTheNearestColliderOnTheMask) {
  const MaskCase& c = GetParam();
  Lane lane;
  RaycastHit hit;
  // The direction has length 2, yet the distance is expected in world units: 4.5 to the near wall,
  // not 2.25. The origin is off the axis so that a hit point that dropped x or y would show.
  bool any = Physics::Raycast(lane.world, {1, 0.5f, 0}, {0, 0, 2}, hit, Physics::Infinity, c.mask(lane.world));
  if (!c.hit) {
    EXPECT_FALSE(any);
    return;
  }
  ASSERT_TRUE(any);
  ASSERT_NE(hit.collider, nullptr);
  EXPECT_EQ(hit.gameObject()->name(), c.hit);
  // Each wall is 1 thick, so its face lies half a unit before its centre: 5 - 0.5 = 4.5 and 10 -
  // 0.5 = 9.5.
  float face = std::string(c.hit) == "near" ? 4.5f : 9.5f;
  EXPECT_NEAR(hit.distance, face, 1e-5f);
  ExpectNear(hit.point, {1, 0.5f, face}, 1e-5f);
  ExpectNear(hit.normal, {0, 0, -1}, 1e-6f);
  EXPECT_EQ(hit.transform(), &hit.collider->transform());
}

// Inverting the "Near" mask clears bit 8 and leaves bit 9, so the ray passes the near wall and
// meets the far one; this is tried on a plain int and through LayerMask's own operator. With both
// bits set the nearer wall wins, whatever the order of the names. Neither wall is on layer 0, so
// the "Default" mask finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMask,
    ::testing::Values(MaskCase{"Default", [](World&) { return Physics::DefaultRaycastLayers; }, "near"},
                      MaskCase{"NearMaskedOut", [](World& w) { return ~LayerMask::GetMask(w, {"Near"}); }, "far"},
                      MaskCase{"InvertedLayerMask", [](World& w) { return int(~LayerMask(LayerMask::GetMask(w, {"Near"}))); }, "far"},
                      MaskCase{"FarOnly", [](World& w) { return LayerMask::GetMask(w, {"Far"}); }, "far"},
                      MaskCase{"Both", [](World& w) { return LayerMask::GetMask(w, {"Far", "Near"}); }, "near"},
                      MaskCase{"DefaultLayerOnly", [](World& w) { return LayerMask::GetMask(w, {"Default"}); }, nullptr},
                      MaskCase{"Nothing", [](World&) { return 0; }, nullptr}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Raycast, StopsAtItsMaximumDistance) {
  Lane lane;
  // The near face is at 4.5, so 4.4 falls just short and 4.6 just reaches it. The last two rays
  // have no limit: one points away from both walls, the other has no direction at all and must
  // report no hit.
  EXPECT_FALSE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, 4.6f));
  EXPECT_FALSE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, -1}));
  EXPECT_FALSE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 0}));
}

TEST(Raycast, IgnoreRaycastLayerIsSkippedUnlessTheMaskAsksForIt) {
  Lane lane;
  // Layer 2 is the built-in "Ignore Raycast". The default mask leaves it out, so the first ray
  // goes through the near wall; AllLayers brings that wall back.
  lane.nearWall->setLayer(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), lane.farWall);
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers));
  EXPECT_EQ(hit.gameObject(), lane.nearWall);
}

TEST(Raycast, TriggersAreHitOnlyWhenAsked) {
  Lane lane;
  // The wall keeps its layer, which the default mask includes, so only the trigger flag can make
  // the first ray pass it. The final true argument of the second call lets triggers count.
  lane.nearWall->GetComponent<Collider>()->setIsTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), lane.farWall);
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers, true));
  EXPECT_EQ(hit.gameObject(), lane.nearWall);
}

// Both walls lie on one line, so a single ray must yield two hits, sorted by distance and not by
// the order of creation or layer.
TEST(Raycast, AllReturnsEveryHitNearestFirst) {
  Lane lane;
  auto hits = Physics::RaycastAll(lane.world, {0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject(), lane.nearWall);
  EXPECT_EQ(hits[1].gameObject(), lane.farWall);
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(Raycast, SeesWhereTheSceneMovedThingsSinceTheLastStep) {
  Lane lane;
  // The step lets physics take in the wall at z 5 first. The changes after it are not followed by
  // another step, so the query itself has to pick them up.
  lane.world.Step(0.02f);
  lane.nearWall->transform().setPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit));
  // The wall's centre is now at 2 and its half thickness 0.5, which puts the face at 1.5. Doubling
  // the thickness below moves the face to 2 - 1 = 1.
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  lane.nearWall->GetComponent<BoxCollider>()->setSize({4, 4, 2});
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-5f);
}

// A wall 1 thick under a holder at the origin; the ray goes along +z from z 0.
struct AboveCase {
  const char* name;
  // Runs once the wall has been through some steps; it alters the holder, the wall's parent or the
  // components above the wall.
  std::function<void(World&, GameObject& holder, GameObject& wall)> change;
  float distance;  // to the wall's near face afterwards
};

class StillCollider : public ::testing::TestWithParam<AboveCase> {};

TEST_P(StillCollider, FollowsWhatChangesAboveIt) {
  World world;
  GameObject& holder = world.CreateObject("holder");
  GameObject& wall = test::Box(world, "wall", {0, 0, 5}, {4, 4, 1});
  // The holder is still at the origin, unscaled and unturned, so the wall's local and world
  // positions are both z 5.
  wall.transform().SetParent(&holder.transform());
  // These steps come before the change so that the wall is already known to physics at its old
  // place. A collider without a body that was placed once and then left alone would fail the cases
  // below.
  for (int i = 0; i < 3; ++i) world.Step(0.02f);
  GetParam().change(world, holder, wall);
  world.Step(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, GetParam().distance, 1e-4f);
}

// The wall's local z stays 5. A holder at 2 gives 2 + 5 - 0.5 = 6.5. A z scale of 0.5 halves both
// offset and thickness: 2.5 - 0.25 = 2.25. Under the other parent it is -3 + 5 - 0.5 = 1.5, and
// under the holder with a body 1 + 5 - 0.5 = 5.5.
INSTANTIATE_TEST_SUITE_P(
    Raycast, StillCollider,
    ::testing::Values(
        AboveCase{"Nothing", [](World&, GameObject&, GameObject&) {}, 4.5f},
        AboveCase{"HolderMoved", [](World&, GameObject& h, GameObject&) { h.transform().setPosition({0, 0, 2}); },
                  6.5f},
        AboveCase{"HolderScaled",
                  [](World&, GameObject& h, GameObject&) { h.transform().setLocalScale({1, 1, 0.5f}); }, 2.25f},
        AboveCase{"MovedUnderAnother",
                  [](World& w, GameObject&, GameObject& wall) {
                    GameObject& other = w.CreateObject("other");
                    other.transform().setPosition({0, 0, -3});
                    // The false keeps the local position, so the wall jumps with its new parent;
                    // keeping the world position would leave the distance at 4.5.
                    wall.transform().SetParent(&other.transform(), false);
                  },
                  1.5f},
        AboveCase{"HolderGainsABody",
                  [](World&, GameObject& h, GameObject&) {
                    Rigidbody& body = h.AddComponent<Rigidbody>();
                    // A kinematic body is not pulled by gravity, so the holder stays where the
                    // next line puts it.
                    body.setIsKinematic(true);
                    h.transform().setPosition({0, 0, 1});
                  },
                  5.5f}),
    [](const auto& param) { return std::string(param.param.name); });

struct Inside {
  const char* name;
  // Adds one collider with its default size, centred on the ray's origin.
  std::function<void(GameObject&)> add;
};

class RayFromInside : public ::testing::TestWithParam<Inside> {};

// The first ray starts at the shell's centre and must not report the shell, neither at distance 0
// nor at its far side.
TEST_P(RayFromInside, IgnoresTheColliderItStartsInAndHitsTheNext) {
  Lane lane;
  GameObject& shell = lane.world.CreateObject("shell");
  shell.transform().setPosition({0, 0, 0});
  GetParam().add(shell);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), lane.nearWall);
  // From outside, the same shell is hit first.
  ASSERT_TRUE(Physics::Raycast(lane.world, {0, 0, -3}, {0, 0, 1}, hit));
  // Shows that the shell can be hit at all, so the first ray did not miss it merely because the
  // collider was absent or filtered out.
  EXPECT_EQ(hit.gameObject(), &shell);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RayFromInside,
                         ::testing::Values(Inside{"Box", [](GameObject& g) { g.AddComponent<BoxCollider>(); }},
                                           Inside{"Sphere", [](GameObject& g) { g.AddComponent<SphereCollider>(); }},
                                           Inside{"Capsule", [](GameObject& g) { g.AddComponent<CapsuleCollider>(); }}),
                         [](const auto& c) { return std::string(c.param.name); });

// A shape at the origin, a ray and the exact hit expected. The direction and normal may have any
// length but zero, since the test normalises both.
struct ShapeHit {
  const char* name;
  std::function<void(GameObject&)> build;
  Vector3 origin, direction;
  float distance;
  Vector3 normal;
};

class RayOnShape : public ::testing::TestWithParam<ShapeHit> {};

TEST_P(RayOnShape, MeetsTheScaledTurnedSurfaceExactly) {
  const ShapeHit& c = GetParam();
  World world;
  GameObject& g = world.CreateObject("shape");
  c.build(g);
  RaycastHit hit;
  // With a unit direction, origin + d * distance is the hit point, so the distance and the point
  // check each other.
  Vector3 d = c.direction.normalized();
  ASSERT_TRUE(Physics::Raycast(world, c.origin, d, hit));
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  ExpectNear(hit.point, c.origin + d * c.distance, 1e-4f);
  ExpectNear(hit.normal, c.normal.normalized(), 1e-4f);
}

// The expected distances follow from the geometry. At x 0.2 the turned box's surface is at z
// -(0.7071 - 0.2), about -0.507, so a ray from z -5 travels about 4.493; the 0.2 keeps it off the
// edge, where two normals meet. The sphere of radius 2 is met at 5 - 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayOnShape,
    ::testing::Values(
        ShapeHit{"ScaledBox",
                 [](GameObject& g) {
                   // The scale applies to the centre too: 0.5 becomes 1, with a half width of 1.
                   // The ray from x 5 therefore meets the face at x 2 after 3 units.
                   g.transform().setLocalScale({2, 1, 1});
                   g.AddComponent<BoxCollider>().setCenter({0.5f, 0, 0});  // spans x 0..2
                 },
                 {5, 0, 0}, {-1, 0, 0}, 3, {1, 0, 0}},
        ShapeHit{"TurnedBox",  // a unit box turned 45 degrees about y: its edge faces the ray
                 [](GameObject& g) {
                   g.transform().setRotation(Quaternion::Euler(0, 45, 0));
                   g.AddComponent<BoxCollider>();
                 },
                 {0.2f, 0, -5}, {0, 0, 1}, 5 - (std::sqrt(0.5f) - 0.2f), {1, 0, -1}},
        ShapeHit{"Sphere", [](GameObject& g) { g.AddComponent<SphereCollider>().setRadius(2); }, {0, 0, -5}, {0, 0, 1},
                 3, {0, 0, -1}},
        ShapeHit{"SphereUnderParentScale",
                 [](GameObject& g) {
                   // The radius 0.5 becomes 1.5, so the ray from y 5 travels 3.5.
                   g.transform().setLocalScale({1, 3, 1});  // a sphere takes the largest scale
                   g.AddComponent<SphereCollider>();
                 },
                 {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        ShapeHit{"CapsuleSide",
                 [](GameObject& g) {
                   auto& c = g.AddComponent<CapsuleCollider>();
                   c.setRadius(0.5f);
                   c.setHeight(4);
                   // Direction 2 lays the capsule along z. The ray passes at z 1, within the
                   // straight part that ends at 1.5, and travels 3 - 0.5 = 2.5; an upright capsule
                   // would be missed there.
                   c.setDirection(2);
                 },
                 {3, 0, 1}, {-1, 0, 0}, 2.5f, {1, 0, 0}},
        ShapeHit{"CapsuleEnd",
                 [](GameObject& g) {
                   auto& c = g.AddComponent<CapsuleCollider>();
                   c.setRadius(0.5f);
                   // The height includes both round ends, so the top is at y 2 and the ray from y
                   // 10 travels 8.
                   c.setHeight(4);
                 },
                 {0, 10, 0}, {0, -1, 0}, 8, {0, 1, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Raycast, AChildColliderOfABodyIsReportedWithItsBody) {
  World world;
  GameObject& root = world.CreateObject("root");
  root.transform().setPosition({0, 0, 5});
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  // Keeps the body from falling during the step, so the plate stays at y 2, z 5.
  rb.setUseGravity(false);
  GameObject& plate = world.CreateObject("plate", &root.transform());
  plate.transform().setLocalPosition({0, 2, 0});
  plate.AddComponent<BoxCollider>();
  world.Step(0.02f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 2, 0}, {0, 0, 1}, hit));
  // The hit names the object that holds the collider, while its body is found on the parent.
  EXPECT_EQ(hit.gameObject(), &plate);
  EXPECT_EQ(hit.rigidbody(), &rb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST(Overlap, SphereFindsWhatItTouchesOnTheMask) {
  Lane lane;
  GameObject& ball = test::Ball(lane.world, "ball", {0, 0, 7}, 0.5f);
  // Sorts the names so that the checks do not depend on the order in which the query returns
  // colliders.
  auto names = [&](std::vector<Collider*> found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  // The near wall's back is at z 5.5. From z 7 a radius of 1.5 just touches it, and touching
  // counts; 1.4 reaches only 5.6.
  EXPECT_EQ(names(Physics::OverlapSphere(lane.world, {0, 0, 7}, 1.5f)), (V{"ball", "near"}));
  EXPECT_EQ(names(Physics::OverlapSphere(lane.world, {0, 0, 7}, 1.4f)), (V{"ball"}));
  // From z 7.5 a radius of 2 touches both walls, at 5.5 and 9.5, and covers the ball; the mask
  // leaves only the far wall.
  EXPECT_EQ(names(Physics::OverlapSphere(lane.world, {0, 0, 7.5f}, 2.0f, LayerMask::GetMask(lane.world, {"Far"}))),
            (V{"far"}));
  // As a trigger the ball drops out of the default query and returns when the last argument asks
  // for triggers.
  ball.GetComponent<Collider>()->setIsTrigger(true);
  EXPECT_EQ(names(Physics::OverlapSphere(lane.world, {0, 0, 7}, 1.0f)), (V{}));
  EXPECT_EQ(names(Physics::OverlapSphere(lane.world, {0, 0, 7}, 1.0f, Physics::AllLayers, true)), (V{"ball"}));
}

TEST(Layers, BuiltInNamesContentNamesAndEachWorldItsOwnTable) {
  World a, b;
  EXPECT_EQ(LayerMask::NameToLayer(a, "Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer(a, "Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer(a, "UI"), 5);
  EXPECT_EQ(LayerMask::LayerToName(a, 4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(a, 3), "");
  EXPECT_EQ(LayerMask::LayerToName(a, 40), "");
  EXPECT_EQ(LayerMask::NameToLayer(a, "Target"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(a, ""), -1);

  EXPECT_TRUE(LayerMask::SetLayerName(a, 10, "Target"));
  EXPECT_EQ(LayerMask::NameToLayer(a, "Target"), 10);
  // Naming layer 10 in one world must not leak into the other, where the lookup still gives -1.
  EXPECT_EQ(LayerMask::NameToLayer(b, "Target"), -1);
  EXPECT_EQ(LayerMask::GetMask(a, {"Target", "Water"}), (1 << 10) | (1 << 4));

  // Must exist before the calls below, since it has to catch the warning that GetMask logs.
  LogCapture capture;
  // A built-in layer cannot be renamed, and 32 is past the last layer, 31. A refused call leaves
  // the table as it was.
  EXPECT_FALSE(LayerMask::SetLayerName(a, 2, "Arrows"));
  EXPECT_FALSE(LayerMask::SetLayerName(a, 32, "Arrows"));
  EXPECT_EQ(LayerMask::LayerToName(a, 2), "Ignore Raycast");
  // An unknown name adds no bit and is warned about; the known names in the same call still count.
  EXPECT_EQ(LayerMask::GetMask(a, {"Nope", "Target"}), 1 << 10);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Nope"));
}

TEST(Layers, MaskBitsAndInversion) {
  LayerMask m = 1 << 3;
  EXPECT_TRUE(m.Contains(3));
  EXPECT_FALSE(m.Contains(4));
  EXPECT_FALSE((~m).Contains(3));
  EXPECT_TRUE((~m).Contains(31));
  // An index outside 0 to 31 is on no mask, not even on AllLayers, where every valid bit is set.
  EXPECT_FALSE(m.Contains(-1));
  EXPECT_FALSE(LayerMask(Physics::AllLayers).Contains(32));
  EXPECT_FALSE(LayerMask(Physics::DefaultRaycastLayers).Contains(2));
  EXPECT_TRUE(LayerMask(Physics::DefaultRaycastLayers).Contains(31));
}

}  // namespace
}  // namespace engine

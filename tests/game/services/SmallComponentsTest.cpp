/*
 * Checks two small scene components through what they change: the flag animator through the mesh's
 * vertices, the plane control through the triggers its Animator has fired. The flag tests compare
 * the live mesh with a copy of its rest shape after stepping the world, or call the wave formula
 * directly with a chosen time. The plane test needs no frame, since the triggers are recorded as
 * SetState is called.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/platform/VideoOutput.h"
#include "engine/render/MeshFilter.h"
#include "game/services/CsFlagWave.h"
#include "game/services/ServicePlaneCtrl.h"

namespace game {
namespace {

// The mesh is shared with the flag's MeshFilter, so its vertices show the waving directly, while
// rest is a copy taken before the first frame. Pictures must be wanted, or the flag would not move
// in any test.
struct Flags : ::testing::Test {
  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& flag = world.CreateObject("Flag");
  std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Grid(1, 1, 2, 2);
  std::vector<engine::Vector3> rest = mesh->vertices;
  CsFlagWave& wave = world.CreateObject("Waves").AddComponent<CsFlagWave>();
  Flags() {
    world.Service<engine::VideoOutput>().picturesWanted = true;
    flag.AddComponent<engine::MeshFilter>().mesh = mesh;
    wave.FlagObj.emplace_back(&flag);
  }
};

TEST_F(Flags, ASecondAnimatorRemovesItselfAndTheFirstKeepsWaving) {
  engine::GameObject& second = world.CreateObject("More");
  second.AddComponent<CsFlagWave>();
  // A handle turns false once its object is destroyed, while the plain reference could no longer
  // be used then.
  engine::Handle<engine::GameObject> secondHandle(second);
  world.Step(0.1f);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(CsFlagWave::instance().get(), &wave);
  EXPECT_NE(mesh->vertices, rest);
}

TEST_F(Flags, EveryVertexFollowsOnePhaseFormula) {
  // At t = 0 a vertex at the origin rests; elsewhere w = sin(g(x + y + z)).
  EXPECT_EQ(wave.Wave({0, 0, 0}, 0, 0), engine::Vector3(0, 0, 0));
  engine::Vector3 v{0.1f, 0.2f, 0};
  // The coordinates add up to 0.3, so w = sin(20 * 0.3) = sin(6), about -0.279. That moves x from
  // 0.1 to about 0.0972 and z from 0 to about -0.0056.
  float w = std::sin(20 * 0.3f);
  engine::Vector3 moved = wave.Wave(v, 0, 0);
  EXPECT_NEAR(moved.x, 0.1f + w * 0.01f, 1e-6);
  EXPECT_NEAR(moved.z, w * 0.02f, 1e-6);
}

TEST_F(Flags, WithEveryAxisOffOrAStaticObjectOrNobodyLookingTheFlagKeepsItsRestShape) {
  wave.waveX = wave.waveY = wave.waveZ = false;
  world.Step(0.1f);
  EXPECT_EQ(mesh->vertices, rest);
  // Each reason to stay still is tried with the others lifted, and the last step shows that the
  // same flag does move once none is left.
  wave.waveX = true;
  wave.gameObject().setStatic(true);
  world.Step(0.1f);
  EXPECT_EQ(mesh->vertices, rest);
  wave.gameObject().setStatic(false);
  world.Service<engine::VideoOutput>().picturesWanted = false;
  world.Step(0.1f);
  EXPECT_EQ(mesh->vertices, rest);
  world.Service<engine::VideoOutput>().picturesWanted = true;
  world.Step(0.1f);
  EXPECT_NE(mesh->vertices, rest);
}

TEST_F(Flags, WindMarkersTurnAndAnEmptyListIsFine) {
  wave.SetWindRots(engine::Quaternion::Euler(0, 0, 30));
  engine::Transform& marker = world.CreateObject("Marker").transform();
  wave.windRots.emplace_back(&marker);
  wave.SetWindRots(engine::Quaternion::Euler(0, 0, 30));
  EXPECT_NEAR(marker.localEulerAngles().z, 30, 1e-3);
}

TEST(ServicePlane, FiresItsThreeTriggersAndNothingElse) {
  engine::World world;
  engine::World::Scope scope(world);
  engine::GameObject& go = world.CreateObject("Plane");
  auto& anim = go.AddComponent<engine::Animator>();
  auto& plane = go.AddComponent<ServicePlaneCtrl>();
  // 0, 1 and 2 each fire their own trigger; 3 and -1 lie outside the range and fire nothing.
  for (int n : {0, 1, 2, 3, -1}) plane.SetState(n);
  EXPECT_EQ(anim.firedTriggers(), (std::vector<std::string>{"State00", "State01", "State02"}));
}

}  // namespace
}  // namespace game

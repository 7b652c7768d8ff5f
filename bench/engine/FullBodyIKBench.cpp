// Cost of posing both archers of an online match for one frame: pelvis, spine and head, and two
// arms each, with the targets moving every frame as tracked heads and hands do.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

#include "engine/anim/FullBodyIK.h"
#include "engine/core/World.h"
#include "tests/support/StickFigure.h"

namespace {

using engine::Vector3;

struct Archer {
  engine::FullBodyIK* ik;
  std::array<engine::Transform*, 4> targets;  // left hand, right hand, head, pelvis
  std::array<Vector3, 4> rest;
};

// Arms reaching ahead and a head leaning in, so every chain has work to do.
Archer MakeArcher(engine::World& world, float x) {
  engine::GameObject& root = world.CreateObject("Avatar");
  root.transform().setPosition({x, 0, 0});
  testsupport::StickBones bones = testsupport::BuildStickFigure(root.transform());
  Archer a{&root.AddComponent<engine::FullBodyIK>(), {}, {}};
  auto at = [&](const char* bone) { return bones.at(bone)->position(); };
  a.rest = {at("Bip001 L UpperArm") + Vector3{0, 0, 0.45f}, at("Bip001 R UpperArm") + Vector3{0, -0.1f, 0.3f},
            at("Bip001 Head") + Vector3{0, -0.05f, 0.08f}, at("Bip001 Pelvis")};
  for (engine::Transform*& target : a.targets) target = &world.CreateObject("Target").transform();
  a.ik->leftArmTarget = a.targets[0];
  a.ik->rightArmTarget = a.targets[1];
  a.ik->headTarget = a.targets[2];
  a.ik->pelvisTarget = a.targets[3];
  return a;
}

void BM_FullBodyIKTwoAvatars(benchmark::State& state) {
  engine::World world;
  std::array<Archer, 2> archers{MakeArcher(world, -1), MakeArcher(world, 1)};
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (Archer& a : archers) {
      Vector3 sway{0.05f * std::sin(t), 0.03f * std::sin(1.7f * t), 0.05f * std::cos(t)};
      for (size_t i = 0; i < 4; ++i) a.targets[i]->setPosition(a.rest[i] + sway);
      a.ik->Solve();
    }
  }
}
BENCHMARK(BM_FullBodyIKTwoAvatars)->Unit(benchmark::kMicrosecond);

}  // namespace

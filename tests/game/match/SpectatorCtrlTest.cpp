/*
 * Fills a stand with spectators and checks the seating, curved and flat, and the look and
 * animation of each figure. A test sets the crowd's values first, steps the world once and then
 * examines the children the stand has gained. Figures and materials carry numbered names, so a
 * spectator can be traced back to the entries it was made from. Rows are recovered from seat
 * heights, since a spectator holds no row number here.
 */
#include "game/match/SpectatorCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/VertexAnimationPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/SpectatorRandom.h"

namespace game {
namespace {

using engine::Vector3;

// A stand with its placeholder and five figures of two animated meshes each.
struct StandWorld {
  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& stand = world.CreateObject("Stand");
  engine::GameObject& placeholder = world.CreateObject("Placeholder", &stand.transform());
  SpectatorCtrl& crowd = stand.AddComponent<SpectatorCtrl>();

  StandWorld() {
    // A fixed seed, set before the first step, gives the same crowd on each run.
    world.Service<SpectatorRandom>().draws().Seed(5);
    auto figure = [](engine::GameObject& root) {
      for (const char* part : {"Body", "Head"}) {
        engine::GameObject& mesh = root.world().CreateObject(part, &root.transform());
        mesh.AddComponent<engine::MeshRenderer>();
        // Four animations bound the random choice, which is checked below to lie from 0 to 3.
        mesh.AddComponent<engine::VertexAnimationPlayer>().animationCount = 4;
      }
    };
    for (size_t i = 0; i < crowd.spectatorPref.size(); ++i)
      crowd.spectatorPref[i] = std::make_shared<engine::ObjectTemplate>("Figure" + std::to_string(i), figure);
    for (size_t k = 0; k < crowd.mats.size(); ++k) {
      crowd.mats[k] = std::make_shared<engine::Material>();
      crowd.mats[k]->name = "Mat" + std::to_string(k);
    }
  }
  std::vector<engine::GameObject*> Spectators() {
    std::vector<engine::GameObject*> out;
    // The placeholder is a child of the stand too and must not be counted as a spectator.
    for (engine::Transform* child : stand.transform().children())
      if (&child->gameObject() != &placeholder) out.push_back(&child->gameObject());
    return out;
  }
  // Seats per row, rows told apart by their height.
  std::vector<int> SeatsPerRow() {
    // The map is sorted by row, so the counts come out from the lowest row up; a row without seats
    // has no entry and is left out rather than counted as 0.
    std::map<int, int> rows;
    for (engine::GameObject* s : Spectators())
      ++rows[static_cast<int>(std::lround(s->transform().localPosition().y / crowd.sizeY))];
    std::vector<int> counts;
    for (auto [row, count] : rows) counts.push_back(count);
    return counts;
  }
};

struct Stand : ::testing::Test, StandWorld {};

TEST_F(Stand, ACurvedStandWithTheFirstValuesSeatsThreeToEightARowAllFilled) {
  world.Step(0.02f);
  // Seven rows, from three seats at the bottom to eight at the top.
  EXPECT_EQ(SeatsPerRow(), (std::vector<int>{3, 4, 5, 6, 6, 7, 8}));
  EXPECT_FALSE(placeholder.activeSelf());
}

TEST_F(Stand, CurvedSeatsSpreadOverTheOpeningAngleAndFaceTheCentreLine) {
  world.Step(0.02f);
  // With no sideways offset a seat sits on its row's circle; the offset is at most 0.2 along the seat's right.
  for (engine::GameObject* s : Spectators()) {
    engine::Transform& t = s->transform();
    const Vector3 p = t.localPosition();
    const int row = static_cast<int>(std::lround(p.y / crowd.sizeY));
    // The centre is taken at the seat's own height, so only the distance on the ground counts.
    const Vector3 toCentre = Vector3(0, 0, crowd.rotAxis) - Vector3(p.x, 0, p.z);
    const float radius = crowd.rotAxis + static_cast<float>(row);
    // An offset of 0.2 at right angles to the radius lengthens the distance by about 0.04 / (2 *
    // radius); the tolerance allows twice that and a little rounding.
    EXPECT_NEAR(toCentre.magnitude(), radius, 0.2f * 0.2f / radius + 1e-3f);
    EXPECT_GT(Vector3::Dot(t.localRotation() * Vector3::forward(), toCentre.normalized()), 0.99f);
    // Degrees away from the centre line, the same for both sides because x is taken without its
    // sign.
    const float off = std::atan2(std::fabs(toCentre.x), toCentre.z) * engine::Mathf::Rad2Deg;
    EXPECT_LE(off, crowd.angle / 2 + 7);
  }
}

TEST_F(Stand, AFlatStandFillsEveryRowAcrossItsWidth) {
  crowd.angle = 10;
  world.Step(0.02f);
  EXPECT_EQ(SeatsPerRow(), (std::vector<int>(7, 8)));
  std::set<float> across;
  for (engine::GameObject* s : Spectators()) {
    const Vector3 p = s->transform().localPosition();
    // Depth grows by sizeZ a row, with the row again read from the height.
    EXPECT_NEAR(p.z, crowd.sizeZ * std::round(p.y / crowd.sizeY), 1e-4f);
    // Seats reach half the width to either side, plus the sideways offset of up to 0.2.
    EXPECT_LE(std::fabs(p.x), crowd.sizeX / 2 + 0.2f + 1e-4f);
    EXPECT_EQ(s->transform().localRotation(), engine::Quaternion::identity());
  }
}

TEST_F(Stand, EachSpectatorWearsOneMaterialAndPlaysOneRandomAnimationOnAllItsMeshes) {
  world.Step(0.02f);
  std::set<std::string> figures;
  for (engine::GameObject* s : Spectators()) {
    figures.insert(s->name());
    auto renderers = s->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 2u);
    EXPECT_EQ(renderers[0]->material, renderers[1]->material);
    ASSERT_TRUE(renderers[0]->material);
    // The number follows the three letters of "Mat", so "Mat10" gives 10.
    const int k = std::stoi(renderers[0]->material->name.substr(3));
    const std::string figure = k < 8 ? "Figure0" : k < 12 ? "Figure2|Figure3" : "Figure4";
    // The first seven characters drop the "(Clone)" ending: "Figure3(Clone)" with material 9 is
    // looked up as "Figure3" in "Figure2|Figure3" and found.
    EXPECT_NE(figure.find(s->name().substr(0, 7)), std::string::npos) << s->name() << " with material " << k;
    auto players = s->GetComponentsInChildren<engine::VertexAnimationPlayer>(true);
    ASSERT_EQ(players.size(), 2u);
    // Body and head are separate players, so they must agree on animation, start frame and speed
    // or the parts would move apart.
    for (auto* p : players) {
      EXPECT_TRUE(p->started());
      EXPECT_TRUE(p->autoPlay);
      EXPECT_EQ(p->defaultAnimation, players[0]->defaultAnimation);
      EXPECT_EQ(p->startFrame, players[0]->startFrame);
      EXPECT_EQ(p->speed, players[0]->speed);
    }
    EXPECT_GE(players[0]->defaultAnimation, 0);
    EXPECT_LT(players[0]->defaultAnimation, 4);
    EXPECT_GE(players[0]->startFrame, 0);
    EXPECT_LT(players[0]->startFrame, 50);
    EXPECT_GE(players[0]->speed, 0.9f);
    EXPECT_LE(players[0]->speed, 1.1f);
  }
  EXPECT_EQ(figures.count("Figure1(Clone)"), 0u);
}

TEST_F(Stand, NoSeatsLeavesTheStandAsPlaced) {
  crowd.peopleX = 0;
  world.Step(0.02f);
  EXPECT_TRUE(Spectators().empty());
  EXPECT_TRUE(placeholder.activeSelf());
}

TEST_F(Stand, ARowOfOneSeatWouldDivideByZeroAndStaysEmptyWithAWarning) {
  struct Case {
    const char* name;
    float angle;
    int firstRow, perRow;
    std::vector<int> seats;
  };
  // A row of one seat leaves no entry in the counts: the curved stand lists six rows starting at
  // two seats, and the flat one, with one seat in each row, lists none.
  const Case cases[] = {
      {"curved, first row of one", 55, 1, 8, {2, 3, 4, 5, 6, 7}},
      {"flat, one seat a row", 0, 3, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // Each case gets a stand of its own; the fixture's stand is never stepped here. The log
    // capture is declared first, so it is already listening when the stand is built.
    StandWorld t;
    t.crowd.angle = c.angle;
    t.crowd.angle_peopleX_min = c.firstRow;
    t.crowd.peopleX = c.perRow;
    t.world.Step(0.02f);
    EXPECT_EQ(t.SeatsPerRow(), c.seats);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "single seat"));
    // A division by zero would show up as an infinite or not-a-number x in the seats that remain.
    for (engine::GameObject* s : t.Spectators())
      EXPECT_TRUE(std::isfinite(s->transform().localPosition().x));
  }
}

}  // namespace
}  // namespace game

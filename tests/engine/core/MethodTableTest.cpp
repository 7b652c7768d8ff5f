/*
 * Checks how components are called by method name and how a subclass's table builds on that of its
 * base. Shooter lists two methods, and Archer starts from Shooter's table, adds one name and lists
 * another again. CallByName looks a name up in the table of the object's own class, and the heard
 * list, shared through the base, shows which function ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

class Shooter : public Component {
  ENGINE_METHODS()
 public:
  std::vector<std::string> heard;
  void StopPlayer() { heard.push_back("Shooter.StopPlayer"); }
  void Aim(float degrees) { heard.push_back("Shooter.Aim " + std::to_string(static_cast<int>(degrees))); }
};

const MethodTable& Shooter::Methods() {
  static const MethodTable table =
      MethodTable(InheritedMethods()).Add("StopPlayer", &Shooter::StopPlayer).Add("Aim", &Shooter::Aim);
  return table;
}

class Archer : public Shooter {
  ENGINE_METHODS(Shooter)
 public:
  void Release() { heard.push_back("Archer.Release"); }
  void ArcherAim(float degrees) { heard.push_back("Archer.Aim " + std::to_string(static_cast<int>(degrees))); }
};

const MethodTable& Archer::Methods() {
  // Starting from the inherited table keeps StopPlayer reachable. Adding Aim again replaces the
  // base's entry, and the listed name is what counts: the function behind it is called ArcherAim.
  static const MethodTable table =
      MethodTable(InheritedMethods()).Add("Release", &Archer::Release).Add("Aim", &Archer::ArcherAim);
  return table;
}

TEST(MethodTable, ASubclassKeepsItsBasesMethodsAndItsOwnListingWins) {
  World world;
  World::Scope scope(world);
  Archer& archer = world.CreateObject("CPU").AddComponent<Archer>();

  EXPECT_EQ(archer.CallByName("StopPlayer"), CallResult::Called);
  EXPECT_EQ(archer.CallByName("Release"), CallResult::Called);
  EXPECT_EQ(archer.CallByName("Aim", {12.0f}), CallResult::Called);
  // Argument types must match exactly: an integer 12 is not converted to the float that Aim takes,
  // and the method does not run.
  EXPECT_EQ(archer.CallByName("Aim", {int32_t{12}}), CallResult::WrongArguments);
  EXPECT_EQ(archer.CallByName("Unlisted"), CallResult::UnknownMethod);
  // The two refused calls leave no entry, so only three of the five show up.
  EXPECT_EQ(archer.heard, (std::vector<std::string>{"Shooter.StopPlayer", "Archer.Release", "Archer.Aim 12"}));

  // The base's table stays its own: a plain shooter knows nothing of the archer's methods.
  Shooter& shooter = world.CreateObject("Player").AddComponent<Shooter>();
  EXPECT_EQ(shooter.CallByName("Release"), CallResult::UnknownMethod);
  EXPECT_EQ(shooter.CallByName("Aim", {5.0f}), CallResult::Called);
  EXPECT_EQ(shooter.heard, std::vector<std::string>{"Shooter.Aim 5"});
}

TEST(MethodTable, AScheduledCallReachesAnInheritedMethod) {
  World world;
  World::Scope scope(world);
  Archer& archer = world.CreateObject("CPU").AddComponent<Archer>();
  archer.Invoke("StopPlayer", 0.5f);
  // Thirty steps of 0.02 s make 0.6 s, just past the delay of 0.5 s. The single entry shows that
  // the call came once and did not repeat.
  for (int i = 0; i < 30; ++i) world.Step(0.02f);
  EXPECT_EQ(archer.heard, std::vector<std::string>{"Shooter.StopPlayer"});
}

}  // namespace
}  // namespace engine

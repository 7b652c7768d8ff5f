/*
 * Drives a quit component through a world's key input and reads the world's quit request. Escape
 * must raise it on desktop and on Android alike, while Return must not.
 */
#include "game/frontend/QuitGame.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"

namespace game {
namespace {

TEST(QuitOnBack, TheBackKeyQuitsOnEveryPlatform) {
  for (auto platform : {engine::RuntimePlatform::Desktop, engine::RuntimePlatform::Android}) {
    engine::World world;
    engine::World::Scope scope(world);
    world.Service<engine::Device>().SetPlatform(platform);
    world.CreateObject("Quit").AddComponent<QuitGame>();
    // One frame passes with the key still up, so the press falls between two frames.
    world.Step(0.02f);
    world.Service<engine::Input>().SetKey(engine::KeyCode::Escape, true);
    world.Step(0.02f);
    EXPECT_TRUE(world.quitRequested());
  }
}

TEST(QuitOnBack, OtherKeysDoNot) {
  engine::World world;
  engine::World::Scope scope(world);
  world.CreateObject("Quit").AddComponent<QuitGame>();
  world.Service<engine::Input>().Tap(engine::KeyCode::Return);
  world.Step(0.02f);
  EXPECT_FALSE(world.quitRequested());
}

}  // namespace
}  // namespace game

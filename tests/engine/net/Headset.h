#pragma once
// One headset for the client tests: a world with a scene object "Manager" that carries scene
// view 5 and a Recorder, and a client of the shared loopback service.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "tests/engine/net/NetFixtures.h"
#include "tests/support/LoopbackRoom.h"

namespace engine::test {

struct Headset {
  World world;
  NetworkView* view = nullptr;
  Recorder* recorder = nullptr;
  NetworkSession& session;

  Headset(const std::shared_ptr<LoopbackService>& service, const std::string& nickname)
      : world(nickname), session(testsupport::ClientOn(world, service, nickname)) {
    World::Scope scope(world);
    GameObject& manager = world.CreateObject("Manager");
    view = &manager.AddComponent<NetworkView>();
    view->viewID = 5;
    recorder = &manager.AddComponent<Recorder>();
  }
  void Run(const std::function<void()>& f) {
    World::Scope scope(world);
    f();
  }
};

}  // namespace engine::test

#pragma once
// Headsets that meet on one in-process room service: each world gets its own client of the same
// loopback service and is stepped in turn, a frame at a time, until what a test waits for holds.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/LoopbackService.h"
#include "engine/net/NetworkSession.h"
#include "tests/support/Stepping.h"

namespace testsupport {

inline constexpr const char* kTestAppId = "archery-test-app";

inline std::shared_ptr<engine::LoopbackService> MakeLoopback() {
  return std::make_shared<engine::LoopbackService>(room::ServiceOptions{.appId = kTestAppId});
}

// Steps until `done` holds; throws after `maxFrames`, so a test that waits in vain says so.
inline void StepUntil(const std::vector<engine::World*>& worlds, const std::function<bool()>& done,
                      int maxFrames = 500) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return;
    StepAll(worlds);
  }
  if (!done()) throw std::runtime_error("the worlds did not get there in time");
}

// A link of 150 ms each way, give or take 50, that loses a tenth of the view streams:
//   ClientOn(world, service, "Alice", {.delaySeconds = 0.15, .jitterSeconds = 0.05, .lossRate = 0.1, .seed = 7});
inline engine::NetworkSession& ClientOn(engine::World& world, const std::shared_ptr<engine::LoopbackService>& service,
                                        const std::string& nickname = "",
                                        const engine::NetworkConditions& conditions = {}) {
  engine::NetworkSession& session = world.Service<engine::NetworkSession>();
  session.UseLoopback(service, conditions);
  session.settings.appId = kTestAppId;
  session.SetNickName(nickname);
  return session;
}

// Connects every world in turn; the first creates `roomName` for `maxPlayers`, the others join it.
// The i-th world's link keeps conditions[i], when given.
inline void MeetInRoom(const std::vector<engine::World*>& worlds, const std::shared_ptr<engine::LoopbackService>& service,
                       const std::string& roomName = "test-room", int maxPlayers = 2,
                       const std::vector<engine::NetworkConditions>& conditions = {},
                       bool cleanupCacheOnLeave = true) {
  for (size_t i = 0; i < worlds.size(); ++i) {
    engine::NetworkSession& s = ClientOn(*worlds[i], service, "P" + std::to_string(i + 1),
                                         i < conditions.size() ? conditions[i] : engine::NetworkConditions{});
    s.Connect();
    StepUntil(worlds, [&] { return s.isConnectedAndReady(); });
    if (i == 0) {
      room::RoomOptions options;
      options.maxPlayers = maxPlayers;
      options.cleanupCacheOnLeave = cleanupCacheOnLeave;
      s.CreateRoom(roomName, options);
    } else {
      s.JoinRoom(roomName);
    }
    StepUntil(worlds, [&] { return s.inRoom(); });
  }
  StepUntil(worlds, [&] {
    for (engine::World* w : worlds)
      if (w->Service<engine::NetworkSession>().currentRoom()->playerCount() != static_cast<int>(worlds.size()))
        return false;
    return true;
  });
}

}  // namespace testsupport

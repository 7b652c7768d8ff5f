// One frame of the online range on both headsets in one room (both stepped, 72 frames a second):
// both rigs, both avatars, the panel and the wind's stream, from the first open turn on; over the
// direct loopback link or over links of 150 ms ± 50 that lose a tenth of the stream ticks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/game/online_match/OnlineRange.h"

namespace {

using game::testing::OnlineHeadset;

struct Room {
  std::shared_ptr<engine::LoopbackService> service = testsupport::MakeLoopback();
  OnlineHeadset master{"Alice", service};
  OnlineHeadset other{"Bob", service};

  explicit Room(bool laggy) {
    std::vector<engine::NetworkConditions> links;
    if (laggy)
      for (uint64_t seed : {1, 2})
        links.push_back({.delaySeconds = 0.15, .jitterSeconds = 0.05, .lossRate = 0.1, .seed = seed});
    testsupport::MeetInRoom({&master.world, &other.world}, service, "bench-room", 2, links);
    for (OnlineHeadset* h : {&master, &other}) h->Run([&] { h->world.scenes().LoadScene("PlayGameMul"); });
    while (!(master.hasUI() && master.gm().isSetStart)) Step();
    master.AimBows();
  }
  void Step() {
    master.world.Step(1.0f / 72);
    other.world.Step(1.0f / 72);
  }
};

void BM_OnlineRangeFrame(benchmark::State& state) {
  Room room(state.range(1) == 1);
  room.master.input().Press();
  for (auto _ : state) {
    room.Step();
    if (state.range(0) == 1 && room.master.gm().player_Ctrl->isOnceTwinkle) room.master.input().Release();
  }
  state.counters["objects_per_headset"] = static_cast<double>(room.master.world.objectCount());
}
// First: 0, the master holds its draw (one call a frame) until the clock ends the turn; 1, it lets
// go at full draw and both headsets fly the arrow. Second: 0, the direct link; 1, the laggy links.
BENCHMARK(BM_OnlineRangeFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

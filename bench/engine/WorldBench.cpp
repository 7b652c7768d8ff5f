// Cost of one frame of a world full of objects that each answer a frame update and a physics step,
// and of tearing a large world down.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/World.h"

namespace {

struct Spinner : engine::Component {
  float angle = 0;
  void Update() override {
    angle += time().deltaTime() * 90.0f;
    transform().setLocalRotation(engine::Quaternion::Euler(0, angle, 0));
  }
};

struct Drifter : engine::Component {
  void FixedUpdate() override { transform().Translate({0, 0, time().deltaTime()}); }
};

void BM_WorldFrame(benchmark::State& state) {
  engine::World world;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) {
    engine::GameObject& go = world.CreateObject("object");
    go.AddComponent<Spinner>();
    go.AddComponent<Drifter>();
  }
  world.Step(0.02f);
  for (auto _ : state) world.Step(0.02f);  // one physics step per frame
  // Seconds per object-frame; the report prints it with a unit prefix (ns).
  state.counters["per_object_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(count),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Tearing down a world of 100,000 objects: 20,000 roots with four children each, every object
// with a component. Building it is left out of the timing.
void BM_WorldTeardown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    for (int root = 0; root < 20000; ++root) {
      engine::GameObject& parent = world->CreateObject("root");
      parent.AddComponent<Spinner>();
      for (int child = 0; child < 4; ++child)
        world->CreateObject("child", &parent.transform()).AddComponent<Drifter>();
    }
    world->Step(0.02f);
    state.ResumeTiming();
    world.reset();
  }
}
BENCHMARK(BM_WorldTeardown)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

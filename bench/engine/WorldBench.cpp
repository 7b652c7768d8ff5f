// Cost of one frame of a world full of objects that each answer a frame update and a physics step.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();

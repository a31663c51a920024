// Engine overhead for one frame: 2,000 objects, 500 of them with a script doing trivial work.
#include <benchmark/benchmark.h>

#include "engine/world.h"

namespace {

class Spinner : public eng::Script {
 public:
  void Update() override { gameObject()->localRotation += world().time().deltaTime; }
  void FixedUpdate() override { gameObject()->localPosition.x += 0.01f; }
};

void BM_EngineFrame(benchmark::State& state) {
  eng::World world;
  world.MakeCurrent();
  for (int i = 0; i < 2000; ++i) {
    eng::GameObject* o = world.CreateObject("o" + std::to_string(i));
    if (i % 4 == 0) o->AddScript<Spinner>();
  }
  world.Frame(1.0f / 60);
  for (auto _ : state) world.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

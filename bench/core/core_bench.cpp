// Engine core costs: per-frame overhead, indexed finding, template copies, scene loading,
// reading the city's scene file ($ZORVO_ASSETS picks another city, a denser one say).
#include <benchmark/benchmark.h>

#include "platform/core/json_read.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"

namespace zr {
namespace {

// Input is mostly built before the timed loop, which then repeats one engine operation; clean-up
// that would distort the figure is taken off the clock with PauseTiming. Spinner gives objects a
// tiny update to run. Marker has no update and holds a reference to another object, so it serves
// as the rare type to find and as a link that copied and loaded objects carry.
struct Spinner : Component {
  ZR_COMPONENT(Spinner);
  float angle = 0;
  static void describe(ClassBuilder<Spinner>& c) { c.field("angle", &Spinner::angle); }
  void update() override { angle += 0.01f; }
};

struct Marker : Component {
  ZR_COMPONENT(Marker);
  Handle<Object> target;
  static void describe(ClassBuilder<Marker>& c) { c.field("target", &Marker::target); }
};

void BM_FrameWithActiveComponents(benchmark::State& state) {
  Engine engine;
  for (int64_t i = 0; i < state.range(0); ++i) engine.create_object("o")->add<Spinner>();
  // One frame runs before timing, so work done only on the first frame with new objects stays out
  // of the figure.
  engine.frame_seconds(1.0 / 60);
  for (auto _ : state) engine.frame_seconds(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scenes of growing size; the one object looked for is made last.
void fill(Engine& engine, int64_t n) {
  // Stops one short to leave room for the player: n = 1000 gives 999 fillers plus the player.
  for (int64_t i = 0; i + 1 < n; ++i) {
    Object* o = engine.create_object("o");
    o->set_tag(i % 2 ? "Untagged" : "Building");
    if (i % 3 == 0) o->add<Spinner>();
  }
  Object* last = engine.create_object("player");
  last->set_tag("Player");
  last->add<Marker>();
}

void BM_FindWithTag(benchmark::State& state) {
  Engine engine;
  fill(engine, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine.find_with_tag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_FindByType(benchmark::State& state) {
  Engine engine;
  fill(engine, state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine.find<Marker>());
}
BENCHMARK(BM_FindByType)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_CopyTemplate50(benchmark::State& state) {
  Engine engine;
  Object* tpl = engine.create_object("Car", nullptr, ObjectPlace::Template);
  Object* parent = tpl;
  for (int i = 1; i < 50; ++i) {
    // Every fifth part hangs from the root and becomes the parent of the next four: part5 is under
    // Car, part6 to part9 under part5. With the root that makes 50 objects.
    Object* o = engine.create_object("part" + std::to_string(i), i % 5 ? parent : tpl);
    o->add<Marker>()->target = tpl;
    if (i % 7 == 0) o->add<Spinner>();
    if (i % 5 == 0) parent = o;
  }
  std::vector<Object*> copies;
  for (auto _ : state) {
    Object* c = engine.instantiate(*tpl, Vec3(1, 0, 0), Quat(1, 0, 0, 0));
    benchmark::DoNotOptimize(c);
    state.PauseTiming();
    // Each copy is destroyed off the clock, so copies don't pile up between iterations.
    engine.destroy_immediate(c);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyTemplate50)->Unit(benchmark::kMicrosecond);

void BM_LoadScene5000(benchmark::State& state) {
  // The scene text refers to components by type name, so both types are registered before loading.
  Registry::global().add<Spinner>();
  Registry::global().add<Marker>();
  std::string text = R"({"objects": [)";
  // 500 blocks of one parent and nine children make 5000 objects.
  for (int block = 0; block < 500; ++block) {
    if (block) text += ",";
    text += R"({"name": "Block)" + std::to_string(block) + R"(", "position": [1, 0, 2], "components": [{"type": "Spinner"}], "children": [)";
    for (int i = 0; i < 9; ++i) {
      if (i) text += ",";
      // The target is the enclosing block, whose name is unique in the scene, while b0 to b8 recur
      // in each block.
      text += R"({"name": "b)" + std::to_string(i) + R"(", "tag": "Building", "scale": [2, 8, 2], "components": [{"type": "Marker", "fields": {"target": "Block)" +
              std::to_string(block) + R"("}}]})";
    }
    text += "]}";
  }
  text += "]}";
  for (auto _ : state) {
    Engine engine;
    std::string error;
    if (!load_scene_text(engine, "bench.json", text, &error)) state.SkipWithError(error.c_str());
    state.PauseTiming();
    // Unloading is untimed, but constructing and destroying the engine still count.
    engine.unload_scene();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadScene5000)->Unit(benchmark::kMillisecond);

void BM_ReadCityFile(benchmark::State& state) {
  const auto path = asset_path("city/city.json");
  const auto text = path ? read_text_file(*path) : std::nullopt;
  if (!text) {
    state.SkipWithError("city/city.json not found under the assets");
    return;
  }
  for (auto _ : state) {
    auto doc = read_plain_json(*text);
    if (!doc) state.SkipWithError("city/city.json is not plain JSON");
    benchmark::DoNotOptimize(doc);
    state.PauseTiming();  // the game keeps the parsed scene: freeing it is not part of reading
    doc.reset();
    state.ResumeTiming();
  }
  // The text is read from disk once, before the loop, so bytes per second reflect parsing alone.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
}
BENCHMARK(BM_ReadCityFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zr

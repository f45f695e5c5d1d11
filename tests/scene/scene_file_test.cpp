/*
 * Turns scene text into a running scene and checks the result: object tree, references, template
 * copies, event bindings, creation order and the JSON written back. Most tests pass text straight
 * to load_scene_text through the fixture's load(); the others give the engine a scene source and
 * let load_scene_now or load_scene_async ask it by name. Recorder components note their callbacks
 * in one shared journal, so it is emptied before each test and again where only later entries
 * matter. Bad text is a table run through one test body, which also checks that the scene already
 * running is untouched.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/scene_file.h"
#include "platform/scene/scene_save.h"
#include "platform/ui/widgets.h"
#include "tests/core/recorder.h"

namespace zr::test {
namespace {

// A small scene: a template with an internal reference, a copy of it, event bindings.
const char* kGood = R"({
  "templates": [
    {"name": "Zone", "tag": "PickPoint", "components": [{"type": "Recorder", "fields": {"label": "zone", "target": "@Zone/Mark"}}],
     "children": [{"name": "Mark", "position": [0, 2, 0]}]}
  ],
  "objects": [
    {"name": "Manager", "components": [{"type": "Recorder", "fields": {"label": "m", "count": 3, "target": "Spot/Inner", "buddy": "Spot"}}]},
    {"name": "Spot", "position": [1, 0, 2], "rotation": [0, 90, 0], "components": [{"type": "Recorder", "fields": {"label": "s"}}],
     "children": [{"name": "Inner", "active": false}]},
    {"name": "Copy", "from": "@Zone", "position": [5, 0, 0]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"fill_amount": 3}},
        {"type": "Button", "fields": {"on_click": [
          {"target": "Manager", "component": "Recorder", "op": "Add", "arg": 10},
          {"target": "Spot", "op": "SetActive", "arg": false}]}}]}]}
  ]
})";

class SceneFiles : public ::testing::Test {
 protected:
  // Scene text names components by type, so Recorder and the UI types must be registered before a
  // test loads anything. The registry is global while the engine is new for each test, so the same
  // registrations are repeated every time.
  void SetUp() override {
    Registry::global().add<Recorder>();
    register_ui_components();
    journal().clear();
  }
  // The path is only the name that errors carry; the text comes from the caller. Tests that expect
  // success on plain input may leave error null.
  bool load(const std::string& text, std::string* error = nullptr) {
    return load_scene_text(engine, "scenes/test.json", text, error);
  }
  Engine engine;
};

TEST_F(SceneFiles, LoadsTreeReferencesTemplatesAndEvents) {
  std::string error;
  ASSERT_TRUE(load(kGood, &error)) << error;
  Object* manager = engine.find_path("Manager");
  Object* spot = engine.find_path("Spot");
  ASSERT_TRUE(manager && spot);
  auto* m = manager->get<Recorder>();
  EXPECT_EQ(m->count, 3);
  // The text lists Manager before Spot, so this path points forward and can be resolved only once
  // the whole tree is known.
  EXPECT_EQ(m->target.get(), engine.find_path("Spot/Inner"));
  // buddy is written as an object path too, but holds a component: "Spot" resolves to the Recorder
  // on that object.
  EXPECT_EQ(m->buddy.get(), spot->get<Recorder>());
  EXPECT_FALSE(engine.find_path("Spot/Inner")->active());
  EXPECT_NEAR(spot->euler_angles().y, 90, 1e-3);

  Object* copy = engine.find_path("Copy");
  ASSERT_NE(copy, nullptr);
  // In the template the path is "@Zone/Mark". Left as it is, every copy would point at the
  // template's own Mark instead of its child.
  EXPECT_EQ(copy->get<Recorder>()->target.get(), copy->find("Mark")) << "template reference remapped to the copy";
  // The template carries the same tag, so this also shows that a search by tag passes over
  // templates.
  EXPECT_EQ(engine.find_with_tag("PickPoint"), copy);
  EXPECT_NEAR(copy->position().x, 5, 1e-6);

  Object* go = engine.find_path("Canvas/Go");
  EXPECT_EQ(go->get<Image>()->fill_amount(), 1.0f) << "fill amount clamped on load";
  // One press runs both bindings: Add with 10 takes count from 3 to 13, and SetActive, which names
  // no component, acts on the object Spot itself.
  ui::press(*go);
  EXPECT_EQ(m->count, 13);
  EXPECT_FALSE(spot->active_self());
}

TEST_F(SceneFiles, TemplatesOfTheNewSceneStayAndTheOldOnesGo) {
  ASSERT_TRUE(load(kGood));
  ASSERT_NE(engine.find_path("@Zone"), nullptr) << "templates outlive the load that made them";
  EXPECT_NE(engine.instantiate(*engine.find_path("@Zone")), nullptr);
  ASSERT_TRUE(load(R"({"templates": [{"name": "Other"}], "objects": []})"));
  EXPECT_EQ(engine.find_path("@Zone"), nullptr);
  EXPECT_NE(engine.find_path("@Other"), nullptr);
  engine.set_scene_source([](Engine&, const std::string&) { return scene_from_text("x.json", kGood); });
  auto status = engine.load_scene_async("Again");
  // The frame limit makes a load that never finishes fail the checks below rather than hang the
  // run.
  for (int i = 0; i < 10 && !status->done; ++i) engine.frame_seconds(1.0 / 60);
  EXPECT_NE(engine.find_path("@Zone"), nullptr) << "same after a background load";
  EXPECT_EQ(engine.find_path("@Other"), nullptr);
}

TEST_F(SceneFiles, CreationRunsInFileOrder) {
  ASSERT_TRUE(load(kGood));
  // The template holds a Recorder labelled "zone" as well, yet zone.awake appears once: only the
  // copy is woken, in its place after Manager and Spot. No start entry is here yet, as those wait
  // for the first frame.
  EXPECT_EQ(journal(), (std::vector<std::string>{"m.awake", "m.enable", "s.awake", "s.enable", "zone.awake",
                                                 "zone.enable"}));
  journal().clear();
  engine.frame_seconds(1.0 / 60);
  EXPECT_EQ(journal()[0], "m.start");
  EXPECT_EQ(journal()[1], "s.start");
}

TEST_F(SceneFiles, WrittenBackAndLoadedAgainGivesTheSameTree) {
  ASSERT_TRUE(load(kGood));
  // The two saves are compared with each other and not with kGood, because saving leaves out
  // defaults and loading may change a value, such as the fill amount of 3 clamped to 1.
  const nlohmann::json first = save_scene(engine);
  std::string error;
  ASSERT_TRUE(load(first.dump(2), &error)) << error;
  const nlohmann::json second = save_scene(engine);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first["objects"][0]["components"][0]["fields"].contains("enabled"));
  EXPECT_FALSE(first["objects"][1]["components"][0]["fields"].contains("count")) << "defaults are left out";
}

// name becomes part of the test's name, so it must be unique in the table and use only letters,
// digits and underscores.
struct BadCase {
  const char* name;
  const char* text;
  std::vector<const char*> expected;  // parts of the one error line
};

class BadFiles : public SceneFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFiles, GiveOneClearErrorAndLeaveTheRunningScene) {
  // Something must be running first, or there would be nothing for the failed load to damage.
  ASSERT_TRUE(load(R"({"objects": [{"name": "Old"}]})"));
  std::string error;
  EXPECT_FALSE(load(GetParam().text, &error));
  for (const char* part : GetParam().expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  EXPECT_NE(engine.find_path("Old"), nullptr) << "a bad file leaves the running scene";
  // A load that fails halfway must also drop what it had built so far, templates and staged
  // objects alike.
  EXPECT_TRUE(engine.template_roots().empty());
  EXPECT_TRUE(engine.staged_roots().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadFiles,
    ::testing::Values(
        BadCase{"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}", {"scenes/test.json", "syntax error", "line 3"}},
        BadCase{"unknown_component", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                {"scenes/test.json", "object 'A/B'", "unknown component 'Nope'"}},
        BadCase{"unknown_field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"cnt": 1}}]}]})",
                {"object 'A'", "Recorder", "unknown field 'cnt'"}},
        BadCase{"wrong_type", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"count": "three"}}]}]})",
                {"object 'A'", "field 'count'", "expected an integer"}},
        BadCase{"dangling_reference", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"target": "Ghost"}}]}]})",
                {"object 'A'", "field 'target'", "no object at path 'Ghost'"}},
        BadCase{"component_reference_without_component",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"buddy": "B"}}]}, {"name": "B"}]})",
                {"field 'buddy'", "has no Recorder"}},
        BadCase{"unknown_operation",
                R"({"objects": [{"name": "A", "components": [{"type": "Button", "fields": {"on_click": [{"target": "A", "component": "Button", "op": "Fly"}]}}]}]})",
                {"field 'on_click[0]'", "unknown operation 'Fly'"}},
        BadCase{"wrong_argument",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "fields": {"on_click": [{"target": "A", "component": "Recorder", "op": "Add", "arg": "x"}]}}]}]})",
                {"on_click[0]", "expected an integer"}},
        BadCase{"missing_template", R"({"objects": [{"name": "A", "from": "@Nope"}]})", {"object 'A'", "no template '@Nope'"}},
        BadCase{"unknown_key", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", {"unknown key 'positon'"}},
        BadCase{"bad_vector", R"({"objects": [{"name": "A", "position": [0, 0]}]})", {"field 'position'", "array of 3"}},
        BadCase{"include_escaping", R"({"include": ["../../etc/passwd"], "objects": []})", {"inside assets/"}},
        BadCase{"not_an_object", "[1, 2]", {"a scene file is a JSON object"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFiles, MissingFileIsAnErrorNotACrash) {
  use_scene_files(engine);
  std::string error;
  EXPECT_FALSE(engine.load_scene_now("No_Such_Scene", &error));
  EXPECT_NE(error.find("scenes/No_Such_Scene.json"), std::string::npos) << error;
}

TEST_F(SceneFiles, BackgroundLoadSpreadsOverFramesAndKeepsMarkedObjects) {
  // The object list is left open here; the loop adds 2000 more objects, each with its leading
  // comma, and the line after it closes the text.
  std::string big = R"({"objects": [{"name": "Keeper", "keep": true, "components": [{"type": "Recorder", "fields": {"label": "keeper"}}]})";
  for (int i = 0; i < 2000; ++i) big += ",{\"name\": \"B" + std::to_string(i) + "\"}";
  big += "]}";
  ASSERT_TRUE(load(big));
  ASSERT_NE(engine.find_path("Keeper"), nullptr);
  EXPECT_TRUE(engine.find_path("Keeper")->kept_on_load());
  // The next scene is built from the same text, so a lookup by path would find a new B0 as well.
  // Handles tell the old objects from the new ones.
  Handle<Object> keeper(engine.find_path("Keeper"));
  Handle<Object> b0(engine.find_path("B0"));

  engine.set_scene_source([&](Engine&, const std::string&) { return scene_from_text("scenes/next.json", big); });
  // This local hides the fixture's load() for the rest of the test.
  auto load = engine.load_scene_async("Next");
  int frames = 0;
  // Starting below zero lets a first progress of 0 pass the check that it never goes back.
  float last = -1;
  while (!load->done && frames < 100) {
    engine.frame_seconds(1.0 / 60);
    EXPECT_GE(load->progress, last);
    last = load->progress;
    if (!load->done) {
      EXPECT_TRUE(b0) << "the old scene runs until the new one is ready";
    }
    ++frames;
  }
  EXPECT_TRUE(load->done);
  EXPECT_FALSE(load->failed) << load->error;
  EXPECT_GT(frames, 2) << "built over several frames";
  EXPECT_FALSE(b0);
  EXPECT_TRUE(keeper);
  EXPECT_EQ(engine.scene_name(), "Next");
}

}  // namespace
}  // namespace zr::test

// Scenes put together from several files: includes, children added to another file's
// objects, records added to another file's lists, and the errors when they go wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include "platform/core/engine.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_include.h"
#include "platform/scene/scene_save.h"
#include "tests/core/recorder.h"

namespace zr::test {
namespace {

// An element of a list field, like a level record.
struct Stop {
  // An error inside an element is reported with these field names after the list's own, as in
  // "stops[0].time".
  std::string name;
  int32_t time = 0;
  // Written in JSON as an object path, which may lead to an object that another file defines.
  Handle<Object> place;
  static void describe(RecordBuilder<Stop>& b) { b.field("name", &Stop::name).field("time", &Stop::time).field("place", &Stop::place); }
};

// The component that records are added to. It has one list of structs and one of bare handles, so
// both an object and a plain path string are tried as a record's value.
class Roster : public Component {
 public:
  ZR_COMPONENT(Roster);
  std::vector<Stop> stops;
  std::vector<Handle<Object>> sets;
  static void describe(ClassBuilder<Roster>& c) { c.field("stops", &Roster::stops).field("sets", &Roster::sets); }
};

using Files = std::map<std::string, std::string>;

// A main file naming n distinct (empty) includes.
Files many_includes(size_t n) {
  // Each part is "{}", a valid file that adds nothing, so the number of includes is the only thing
  // that can be wrong with the scene.
  Files f;
  std::string list;
  for (size_t i = 0; i < n; ++i) {
    const std::string name = "scenes/part" + std::to_string(i) + ".json";
    f[name] = "{}";
    // The separator goes before every name but the first: for n = 2 the list is
    // "scenes/part0.json", "scenes/part1.json", with no trailing comma to break the JSON.
    list += (i ? ", \"" : "\"") + name + "\"";
  }
  f["scenes/main.json"] = "{\"include\": [" + list + "]}";
  return f;
}
// The objects have no name, which keeps the text short when n is in the hundreds of thousands. A
// scene needs names, so this text can only serve tests that expect a refusal. For n = 3 it gives
// {"objects": [{}, {}, {}]}.
std::string flat_objects(size_t n) {
  std::string s = "{\"objects\": [";
  for (size_t i = 0; i < n; ++i) s += i ? ", {}" : "{}";
  return s + "]}";
}
// n roots named O0, O1, ...
std::string named_objects(size_t n) {
  // The number in a name equals the object's position, so a test can check the first and last root
  // by index and notice a lost or reordered one.
  std::string s = "{\"objects\": [";
  for (size_t i = 0; i < n; ++i) s += (i ? ", {\"name\": \"O" : "{\"name\": \"O") + std::to_string(i) + "\"}";
  return s + "]}";
}
// Gives the elements without brackets, "0,0,0" for n = 3; the caller supplies the array around
// them.
std::string number_list(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += i ? ",0" : "0";
  return s;
}

// Gives each test its own empty asset folder and engine. The asset folder is a process-wide
// setting, so the previous one is put back afterwards.
class SceneIncludes : public ::testing::Test {
 protected:
  void SetUp() override {
    Registry::global().add<Recorder>();
    Registry::global().add<Roster>();
    journal().clear();
    // Must be read before set_assets_dir below replaces it, or TearDown would restore the test's
    // own folder.
    saved_ = assets_dir();
    // The process id keeps test processes running side by side apart, and the test name keeps
    // tests of one process apart. For a parameterised test the name contains a slash, so its root
    // lies one folder deeper.
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("zr_includes_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An earlier run that was cut short may have left files under the same name, and a stale
    // include would change the result.
    std::filesystem::remove_all(root_);
    set_assets_dir(root_);
  }
  // Runs even when an ASSERT ended the test early, so the next test does not inherit a root that
  // has been deleted.
  void TearDown() override {
    set_assets_dir(saved_);
    std::filesystem::remove_all(root_);
  }
  // Writes a file under the test's asset folder.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto path = root_ / name;
    // Creates the root itself on the first write, and subfolders such as scenes/nested as they are
    // needed.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the whole text is on disk
    // before the path is returned and a caller can set the file's time afterwards.
    std::ofstream(path) << text;
    return path;
  }
  // Writes the files under the test's asset folder and loads "scenes/main.json".
  bool load(const Files& files, std::string* error = nullptr) {
    // Includes are read from disk, so every file has to be there before the load starts.
    for (const auto& [name, text] : files) write(name, text);
    const auto main = files.find("scenes/main.json");
    // The main file's text is passed directly; its path is the name used in errors and include
    // chains. Without a main file an empty scene is loaded.
    return load_scene_text(engine, "scenes/main.json", main == files.end() ? "{}" : main->second, error);
  }
  // Keeps the engine's order, so comparing with a list checks the order of creation as well as the
  // names.
  std::vector<std::string> root_names() const {
    std::vector<std::string> out;
    for (const auto& o : engine.roots()) out.push_back(o->name());
    return out;
  }
  Engine engine;
  std::filesystem::path saved_, root_;
};

TEST_F(SceneIncludes, IncludedObjectsComeDepthFirstInListOrderBeforeTheFilesOwn) {
  std::string error;
  // main names a and b, and a names nested/n. Going down before taking a file's own objects gives
  // n's N, then a's A1 and A2, then b's B, and main's Own last.
  ASSERT_TRUE(load({{"scenes/main.json", R"({"include": ["scenes/a.json", "scenes/b.json"],
                       "objects": [{"name": "Own", "from": "@Zone"}]})"},
                    {"scenes/a.json", R"({"include": ["scenes/nested/n.json"],
                       "objects": [{"name": "A1", "components": [{"type": "Recorder", "fields": {"label": "a1"}}]}, {"name": "A2"}]})"},
                    {"scenes/nested/n.json", R"({"templates": [{"name": "Zone", "tag": "PickPoint"}],
                       "objects": [{"name": "N", "components": [{"type": "Recorder", "fields": {"label": "n"}}]}]})"},
                    {"scenes/b.json", R"({"objects": [{"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]})"}},
                   &error))
      << error;
  EXPECT_EQ(root_names(), (std::vector<std::string>{"N", "A1", "A2", "B", "Own"}));
  // A2 and Own have no Recorder, so they leave no entries although they are created in between.
  EXPECT_EQ(journal(), (std::vector<std::string>{"n.awake", "n.enable", "a1.awake", "a1.enable", "b.awake", "b.enable"}))
      << "creation follows the assembled order";
  EXPECT_NE(engine.find_path("@Zone"), nullptr) << "a nested include's templates serve the whole scene";
  // The tag stands only on the template, two includes down, so Own can have it only by being
  // copied from there.
  EXPECT_EQ(engine.find_path("Own")->tag(), "PickPoint");
}

// Loading a scene again (Restart, Next) reuses what was read while every one of its files
// keeps its size and modification time; a change to any of them reads the scene afresh.
TEST_F(SceneIncludes, ALoadAgainReusesTheFilesReadUntilOneChanges) {
  namespace fs = std::filesystem;
  // Rewrites a file and puts its old modification time back, which leaves the size as the only
  // visible sign of a change. The stream is closed before the time is set; a later flush would
  // move the time again.
  const auto keep_time = [&](const fs::path& path, const std::string& text) {
    const auto t = fs::last_write_time(path);
    std::ofstream(path) << text;
    fs::last_write_time(path, t);
  };
  const auto main = write("scenes/main.json", R"({"include": ["scenes/part.json"], "objects": [{"name": "Own"}]})");
  const auto part = write("scenes/part.json", R"({"objects": [{"name": "AAAA"}]})");
  // One source serves all the loads below, and the engine asks it by scene name. The fixture's
  // load() would not do here, because it hands over the main text itself.
  engine.set_scene_source(scene_files());
  std::string error;
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  EXPECT_EQ(root_names(), (std::vector<std::string>{"AAAA", "Own"}));

  // BBBB is as long as AAAA, so neither size nor time gives the change away. Still getting AAAA is
  // the proof that the file was not read again.
  keep_time(part, R"({"objects": [{"name": "BBBB"}]})");  // same size, same time
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  EXPECT_EQ(root_names(), (std::vector<std::string>{"AAAA", "Own"})) << "read once, built again";

  // Two seconds are enough to show even where file times are kept in whole seconds. The text is
  // unchanged since the last write, so BBBB appears now purely because of the time.
  fs::last_write_time(part, fs::last_write_time(part) + std::chrono::seconds(2));
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  EXPECT_EQ(root_names(), (std::vector<std::string>{"BBBB", "Own"})) << "an include touched";

  keep_time(main, R"({"include": ["scenes/part.json"], "objects": [{"name": "Own2"}]})");  // longer
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  EXPECT_EQ(root_names(), (std::vector<std::string>{"BBBB", "Own2"})) << "the scene file grew";

  // The extra bracket makes the file one byte longer, so it is read again and the mistake is
  // found.
  keep_time(part, R"({"objects": [{"name": "CCCC"}]]})");  // a mistake, same time, one longer
  EXPECT_FALSE(engine.load_scene_now("main", &error));
  EXPECT_NE(error.find("scenes/part.json"), std::string::npos) << error;
  // Size and time are now those of the BBBB version that loaded well before. If the failed load
  // had left that version in place, it would match again and give BBBB instead of DDDD.
  keep_time(part, R"({"objects": [{"name": "DDDD"}]})");  // mended: back to the first size
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  EXPECT_EQ(root_names(), (std::vector<std::string>{"DDDD", "Own2"})) << "what the changed files made is not kept";
}

// A load again builds from the packed form kept of the first: the same scene, records,
// added children, numbers of every kind and references included.
TEST_F(SceneIncludes, ALoadFromWhatWasKeptBuildsTheSameScene) {
  namespace fs = std::filesystem;
  // The numbers are mixed on purpose: whole, negative, fractional and with an exponent, in
  // positions and in a record. The two references to Places/L0 come from different files, and
  // neither is the file that defines Places.
  const Files files = {
      {"scenes/main.json", R"({"include": ["scenes/manager.json", "scenes/level.json"],
         "templates": [{"name": "Zone", "tag": "PickPoint"}],
         "objects": [{"name": "Places", "position": [1.5, -2, 1e-3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
                      "children": [{"name": "Shared", "from": "@Zone"}]}]})"},
      {"scenes/manager.json", R"({"objects": [{"name": "Manager", "components": [{"type": "Roster"},
         {"type": "Recorder", "fields": {"label": "m", "target": "Places/L0"}}]}]})"},
      {"scenes/level.json", R"({"children_of": [{"object": "Places", "children": [{"name": "L0", "position": [-7, 0.25, 3]}]}],
         "records": [{"object": "Manager", "component": "Roster", "field": "stops", "index": 0,
                      "value": {"name": "first", "time": -60, "place": "Places/L0"}}]})"}};
  for (const auto& [name, text] : files) write(name, text);
  engine.set_scene_source(scene_files());
  std::string error;
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  // Taken after the load that read the files, as the measure for the second load, which finds them
  // unchanged.
  const nlohmann::json first = save_scene(engine);
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  EXPECT_EQ(save_scene(engine), first);
  // Looked up only now, because the second load replaced the objects of the first and an earlier
  // pointer would be left dangling.
  auto* roster = engine.find_path("Manager")->get<Roster>();
  ASSERT_EQ(roster->stops.size(), 1u);
  EXPECT_EQ(roster->stops[0].time, -60);
  // Equal saves alone would not show which object a handle leads to. This checks that it is the L0
  // of the scene just built.
  EXPECT_EQ(roster->stops[0].place.get(), engine.find_path("Places/L0"));
  EXPECT_EQ(engine.find_path("Manager")->get<Recorder>()->target.get(), engine.find_path("Places/L0"));
}

// A scene past the size kept for a load again is built whole from a tree freed as it goes,
// and read afresh each time.
TEST_F(SceneIncludes, ABigSceneIsBuiltWholeAndReadAgainEachLoad) {
  namespace fs = std::filesystem;
  write("scenes/main.json", R"({"include": ["scenes/city.json"], "objects": [{"name": "Own", "children": [{"name": "Kid"}]}]})");
  // The city alone has exactly the limit; Own and Kid in the main file bring the scene to two
  // objects more, so it is past the size that is kept.
  const auto city = write("scenes/city.json", named_objects(kMaxCachedSceneObjects));
  engine.set_scene_source(scene_files());
  std::string error;
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  // Kid is a child and not a root, so only Own is added to the city's count.
  ASSERT_EQ(engine.roots().size(), kMaxCachedSceneObjects + 1);
  EXPECT_EQ(engine.roots().front()->name(), "O0");
  // The city is included, so its roots come first and its last one sits just before Own.
  EXPECT_EQ(engine.roots()[kMaxCachedSceneObjects - 1]->name(), "O" + std::to_string(kMaxCachedSceneObjects - 1));
  EXPECT_NE(engine.find_path("Own/Kid"), nullptr);

  // Same size, same time: a kept scene would be built from what was read before.
  const auto t = fs::last_write_time(city);
  // "O0" and "Q0" have the same length, so the file keeps its size. Searching with the quotes
  // included matches the whole name and nothing longer.
  std::string text = named_objects(kMaxCachedSceneObjects);
  text.replace(text.find("\"O0\""), 4, "\"Q0\"");
  std::ofstream(city) << text;
  fs::last_write_time(city, t);
  ASSERT_TRUE(engine.load_scene_now("main", &error)) << error;
  // With size and time both unchanged, Q0 can only come from reading the file again.
  EXPECT_EQ(engine.roots().front()->name(), "Q0") << "read again";
}

TEST_F(SceneIncludes, ReferencesReachObjectsOfAnyFile) {
  std::string error;
  // The references run both ways between two included files, so no order of includes could satisfy
  // them one file at a time. They have to be resolved once all files are joined.
  ASSERT_TRUE(load({{"scenes/main.json", R"({"include": ["scenes/early.json", "scenes/late.json"]})"},
                    {"scenes/early.json", R"({"objects": [{"name": "Early", "components": [
                       {"type": "Recorder", "fields": {"target": "Late/Inner", "buddy": "Late"}}]}]})"},
                    {"scenes/late.json", R"({"objects": [{"name": "Late", "components": [
                       {"type": "Recorder", "fields": {"target": "Early"}}], "children": [{"name": "Inner"}]}]})"}},
                   &error))
      << error;
  auto* early = engine.find_path("Early")->get<Recorder>();
  auto* late = engine.find_path("Late")->get<Recorder>();
  EXPECT_EQ(early->target.get(), engine.find_path("Late/Inner")) << "a later file's object";
  // The path names an object, and the field's type picks the Recorder on it.
  EXPECT_EQ(early->buddy.get(), late);
  EXPECT_EQ(late->target.get(), engine.find_path("Early")) << "an earlier file's object";
}

// Two level files fill a group and a roster defined elsewhere; the second level's file is
// listed first, so order comes from the indexes, not from the include list.
TEST_F(SceneIncludes, LevelFilesAddChildrenAndRecordsToOtherFilesObjects) {
  // Places belongs to the main file, whose own objects come after those of its includes, so
  // children_of may name an object that appears later in the assembled order.
  const char* level0 = R"({
    "children_of": [{"object": "Places", "children": [{"name": "L0", "children": [{"name": "Pick"}]}]}],
    "records": [
      {"object": "Manager", "component": "Roster", "field": "stops", "index": 0,
       "value": {"name": "first", "time": 60, "place": "Places/L0/Pick"}},
      {"object": "Manager", "component": "Roster", "field": "sets", "index": 0, "value": "Places/L0"}]})";
  // Its records ask for index 1 while nothing has filled index 0 yet. That is allowed as long as
  // another file fills the gap before the scene is complete.
  const char* level1 = R"({
    "children_of": [{"object": "Places", "children": [{"name": "L1"}]}],
    "records": [
      {"object": "Manager", "component": "Roster", "field": "stops", "index": 1, "value": {"name": "second", "place": "Places/L1"}},
      {"object": "Manager", "component": "Roster", "field": "sets", "index": 1, "value": "Places/L1"}]})";
  // Without an index the record goes behind the numbered ones: 0 and 1 are taken by the two
  // levels, so this becomes stops[2].
  const char* extra = R"({"records": [{"object": "Manager", "component": "Roster", "field": "stops", "value": {"name": "third"}}]})";
  std::string error;
  ASSERT_TRUE(load({{"scenes/main.json", R"({"include": ["scenes/manager.json", "scenes/levels/l1.json", "scenes/levels/l0.json", "scenes/extra.json"],
                       "objects": [{"name": "Places", "children": [{"name": "Shared"}]}]})"},
                    {"scenes/manager.json", R"({"objects": [{"name": "Manager", "components": [{"type": "Roster"}]}]})"},
                    {"scenes/levels/l0.json", level0},
                    {"scenes/levels/l1.json", level1},
                    {"scenes/extra.json", extra}},
                   &error))
      << error;
  Object* places = engine.find_path("Places");
  ASSERT_EQ(places->child_count(), 3u);
  EXPECT_EQ(places->child(0)->name(), "Shared") << "the object's own children first";
  // Added children have no index, so here the include list decides and L1 stands before L0, unlike
  // the records below.
  EXPECT_EQ(places->child(1)->name(), "L1") << "then added ones, in include order";
  EXPECT_EQ(places->child(2)->name(), "L0");

  auto* roster = engine.find_path("Manager")->get<Roster>();
  // The records arrive as index 1, index 0 and no index, and end up as first, second, third.
  ASSERT_EQ(roster->stops.size(), 3u);
  EXPECT_EQ(roster->stops[0].name, "first");
  EXPECT_EQ(roster->stops[0].time, 60);
  EXPECT_EQ(roster->stops[0].place.get(), engine.find_path("Places/L0/Pick"));
  EXPECT_EQ(roster->stops[1].name, "second");
  EXPECT_EQ(roster->stops[2].name, "third") << "a record without an index goes after the last";
  ASSERT_EQ(roster->sets.size(), 2u);
  // sets takes a bare path as the whole value of a record, with the same index rules as the list
  // of structs.
  EXPECT_EQ(roster->sets[0].get(), engine.find_path("Places/L0"));
  EXPECT_EQ(roster->sets[1].get(), engine.find_path("Places/L1"));
}

TEST_F(SceneIncludes, RecordsFollowTheObjectsOwnList) {
  std::string error;
  // The included file comes before the main file's own objects, yet its record is placed after
  // them: the list written on the component fills index 0 and the record takes index 1.
  ASSERT_TRUE(load({{"scenes/main.json", R"({"include": ["scenes/more.json"], "objects": [{"name": "Manager", "components": [
                       {"type": "Roster", "fields": {"stops": [{"name": "own"}]}}]}]})"},
                    {"scenes/more.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "stops", "index": 1, "value": {"name": "added"}}]})"}},
                   &error))
      << error;
  auto* roster = engine.find_path("Manager")->get<Roster>();
  ASSERT_EQ(roster->stops.size(), 2u);
  EXPECT_EQ(roster->stops[0].name, "own");
  EXPECT_EQ(roster->stops[1].name, "added");
}

// A FIFO (or a folder) in an include's place is an error at once, not a load that waits.
TEST_F(SceneIncludes, AnIncludeThatIsNoRegularFileIsRefusedAtOnce) {
  // The name ends in .json like any scene file, so only the kind of entry can give it away.
  std::filesystem::create_directories(root_ / "scenes/folder.json");
  // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
  // for ever, so the kind of file must be known before it is opened.
  ASSERT_EQ(::mkfifo((root_ / "scenes/pipe.json").c_str(), 0600), 0);
  for (const char* name : {"scenes/pipe.json", "scenes/folder.json"}) {
    std::string error;
    // Both names go through the same load; each round overwrites main.json with one that includes
    // the other entry.
    EXPECT_FALSE(load({{"scenes/main.json", std::string(R"({"include": [")") + name + "\"]}"}}, &error));
    EXPECT_NE(error.find(std::string("cannot read include '") + name + "' (not a regular file"), std::string::npos)
        << error;
  }
}

// files is a whole small asset folder, written out before the load; its "scenes/main.json" is the
// scene loaded. name becomes part of the test's name and must be unique, with only letters, digits
// and underscores.
struct BadCase {
  const char* name;
  Files files;
  std::vector<const char*> expected;  // parts of the one error line
};
// gtest calls this when it describes a parameter. Without it the raw bytes of the struct would be
// printed, which say nothing about the row.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture, with its folder and engine, to gtest's parameter interface, so the test body
// can use both load() and GetParam().
class BadIncludes : public SceneIncludes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadIncludes, GiveOneErrorNamingTheFilesAndLeaveTheRunningScene) {
  // Loaded straight from text under another path, so the row's own files play no part in it. It
  // stands for the scene a player is in when the next one turns out to be broken.
  ASSERT_TRUE(load_scene_text(engine, "scenes/old.json", R"({"objects": [{"name": "Old"}]})"));
  std::string error;
  EXPECT_FALSE(load(GetParam().files, &error));
  // Each part is searched for on its own, so a row can check the file, the object and the reason
  // without fixing the words between them.
  for (const char* part : GetParam().expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  EXPECT_NE(engine.find_path("Old"), nullptr);
  // Files read before the fault may already have supplied templates or objects. None of them may
  // stay behind in the engine.
  EXPECT_TRUE(engine.template_roots().empty());
  EXPECT_TRUE(engine.staged_roots().empty());
}

// A valid Manager with an empty Roster, for rows in which the record is the only fault. Its lists
// are empty, so the first free index is 0.
const char* kManager = R"({"objects": [{"name": "Manager", "components": [{"type": "Roster"}]}]})";

// Cap rows miss or meet the limit by one object. a.json with cap - 5 objects plus X and its five
// children makes cap + 1 and is refused. With cap - 4, P, C, D and E make exactly the cap, so the
// load gets past the count and fails on a missing name instead. "scenes/./a.json" tests that two
// spellings of one path count as the same file. In the index rows the file blamed is the later
// one, and the message names the file that already holds the index.
INSTANTIATE_TEST_SUITE_P(
    Table, BadIncludes,
    ::testing::Values(
        BadCase{"missing_nested_include",
                {{"scenes/main.json", R"({"include": ["scenes/a.json"]})"}, {"scenes/a.json", R"({"include": ["scenes/gone.json"]})"}},
                {"scenes/main.json -> scenes/a.json: cannot read include 'scenes/gone.json'"}},
        BadCase{"cycle",
                {{"scenes/main.json", R"({"include": ["scenes/a.json"]})"},
                 {"scenes/a.json", R"({"include": ["scenes/b.json"]})"},
                 {"scenes/b.json", R"({"include": ["scenes/./a.json"]})"}},
                {"include cycle: scenes/main.json -> scenes/a.json -> scenes/b.json -> scenes/a.json"}},
        BadCase{"include_named_twice_in_one_file",
                {{"scenes/main.json", R"({"include": ["scenes/a.json", "scenes/b.json", "scenes/./a.json"]})"},
                 {"scenes/a.json", "{}"}, {"scenes/b.json", "{}"}},
                {"scenes/main.json: include 'scenes/a.json' is named twice: scenes/main.json includes it already"}},
        BadCase{"include_named_by_two_files",
                {{"scenes/main.json", R"({"include": ["scenes/a.json", "scenes/b.json"]})"},
                 {"scenes/a.json", R"({"include": ["scenes/c.json"]})"},
                 {"scenes/b.json", R"({"include": ["scenes/c.json"]})"},
                 {"scenes/c.json", R"({"objects": [{"name": "C"}]})"}},
                {"scenes/b.json: include 'scenes/c.json' is named twice: scenes/a.json includes it already"}},
        BadCase{"more_includes_than_the_cap", many_includes(kMaxSceneIncludes + 1),
                {"scenes/main.json: more than 500 includes (the cap for one scene)"}},
        BadCase{"more_objects_than_the_cap",
                {{"scenes/main.json", R"({"include": ["scenes/a.json", "scenes/b.json"]})"},
                 {"scenes/a.json", flat_objects(kMaxSceneObjects - 5)},
                 {"scenes/b.json", R"({"objects": [{"name": "X", "children": [{}, {}, {}, {}, {}]}]})"}},
                {"scenes/b.json: more than 420900 objects in the scene (the cap for one scene)"}},
        // \u escapes are read by the library's parser: its objects are counted by a walk.
        BadCase{"more_objects_than_the_cap_in_a_file_the_library_reads",
                {{"scenes/main.json", R"({"include": ["scenes/a.json", "scenes/b.json"]})"},
                 {"scenes/a.json", flat_objects(kMaxSceneObjects - 5)},
                 {"scenes/b.json", R"({"objects": [{"name": "X\u00e9", "children": [{}, {}, {}, {}, {}]}]})"}},
                {"scenes/b.json: more than 420900 objects in the scene (the cap for one scene)"}},
        // At the cap the scene is not refused by it: the children a file adds to another
        // file's object count once (here the unnamed objects are what is refused).
        BadCase{"objects_at_the_cap_with_added_children",
                {{"scenes/main.json", R"({"include": ["scenes/a.json", "scenes/b.json"]})"},
                 {"scenes/a.json", flat_objects(kMaxSceneObjects - 4)},
                 {"scenes/b.json", R"({"objects": [{"name": "P"}],
                     "children_of": [{"object": "P", "children": [{"name": "C", "children": [{"name": "D"}]}, {"name": "E"}]}]})"}},
                {"scenes/a.json: object '?'", "every object needs a \"name\""}},
        BadCase{"an_array_past_the_cap",
                {{"scenes/main.json", R"({"include": ["scenes/a.json"]})"},
                 {"scenes/a.json", R"({"objects": [{"name": "A", "components": [{"type": "Roster", "fields": {"sets": [)" +
                                       number_list(kMaxSceneArrayElements + 1) + "]}}]}]}"}},
                {"scenes/a.json: an array of 1371 elements (at most 1370 in a scene file)"}},
        BadCase{"includes_itself", {{"scenes/main.json", R"({"include": ["scenes/main.json"]})"}},
                {"include cycle: scenes/main.json -> scenes/main.json"}},
        BadCase{"include_leaving_assets", {{"scenes/main.json", R"({"include": ["scenes/../../secret.json"]})"}},
                {"scenes/main.json", "must be a path inside assets/"}},
        BadCase{"syntax_in_include",
                {{"scenes/main.json", R"({"include": ["scenes/a.json"]})"}, {"scenes/a.json", "{\n\"objects\": [,]\n}"}},
                {"scenes/a.json: syntax error at line 2"}},
        BadCase{"unknown_key_in_include",
                {{"scenes/main.json", R"({"include": ["scenes/a.json"]})"}, {"scenes/a.json", R"({"object": []})"}},
                {"scenes/a.json: unknown key 'object'"}},
        BadCase{"bad_object_in_include",
                {{"scenes/main.json", R"({"include": ["scenes/a.json"], "objects": [{"name": "Fine"}]})"},
                 {"scenes/a.json", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})"}},
                {"scenes/a.json: object 'A/B'", "unknown component 'Nope'"}},
        BadCase{"dangling_reference_in_added_child",
                {{"scenes/main.json", R"({"include": ["scenes/lvl.json"], "objects": [{"name": "Places"}]})"},
                 {"scenes/lvl.json", R"({"children_of": [{"object": "Places", "children": [{"name": "L0", "components": [
                    {"type": "Recorder", "fields": {"target": "Ghost"}}]}]}]})"}},
                {"scenes/lvl.json: object 'Places/L0'", "field 'target'", "no object at path 'Ghost'"}},
        BadCase{"children_for_a_missing_object",
                {{"scenes/main.json", R"({"include": ["scenes/lvl.json"]})"},
                 {"scenes/lvl.json", R"({"children_of": [{"object": "Places", "children": []}]})"}},
                {"scenes/lvl.json: children_of[0]: no object at path 'Places'"}},
        BadCase{"index_taken_twice",
                {{"scenes/main.json", R"({"include": ["scenes/m.json", "scenes/l0.json", "scenes/l1.json"]})"},
                 {"scenes/m.json", kManager},
                 {"scenes/l0.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "sets", "index": 0, "value": null}]})"},
                 {"scenes/l1.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "sets", "index": 0, "value": null}]})"}},
                {"scenes/l1.json: records[0]: object 'Manager': Roster: field 'sets': index 0 is already taken by scenes/l0.json"}},
        BadCase{"index_taken_by_the_own_list",
                {{"scenes/main.json", R"({"include": ["scenes/l0.json"], "objects": [{"name": "Manager", "components": [
                    {"type": "Roster", "fields": {"sets": [null]}}]}]})"},
                 {"scenes/l0.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "sets", "index": 0, "value": null}]})"}},
                {"scenes/l0.json: records[0]", "index 0 is already taken by scenes/main.json"}},
        BadCase{"index_leaving_a_gap",
                {{"scenes/main.json", R"({"include": ["scenes/m.json", "scenes/l.json"]})"},
                 {"scenes/m.json", kManager},
                 {"scenes/l.json", R"({"records": [
                    {"object": "Manager", "component": "Roster", "field": "sets", "index": 0, "value": null},
                    {"object": "Manager", "component": "Roster", "field": "sets", "index": 2, "value": null}]})"}},
                {"scenes/l.json: records[1]: object 'Manager': Roster: field 'sets': index 2 leaves index 1 empty"}},
        BadCase{"record_for_a_missing_object",
                {{"scenes/main.json", R"({"records": [{"object": "Nobody", "component": "Roster", "field": "sets", "value": null}]})"}},
                {"scenes/main.json: records[0]: no object at path 'Nobody'"}},
        BadCase{"record_for_a_missing_component",
                {{"scenes/main.json", R"({"objects": [{"name": "Manager"}],
                    "records": [{"object": "Manager", "component": "Roster", "field": "sets", "value": null}]})"}},
                {"records[0]: object 'Manager'", "has no Roster"}},
        BadCase{"record_for_an_unknown_field",
                {{"scenes/main.json", R"({"include": ["scenes/m.json"],
                    "records": [{"object": "Manager", "component": "Roster", "field": "setz", "value": null}]})"},
                 {"scenes/m.json", kManager}},
                {"scenes/main.json: records[0]: object 'Manager': Roster: unknown field 'setz'"}},
        BadCase{"record_for_a_field_that_is_no_list",
                {{"scenes/main.json", R"({"include": ["scenes/l.json"], "objects": [{"name": "Manager", "components": [
                    {"type": "Roster", "fields": {"sets": "Manager"}}]}]})"},
                 {"scenes/l.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "sets", "value": null}]})"}},
                {"scenes/main.json: object 'Manager': Roster: field 'sets'", "not one"}},
        BadCase{"bad_value_in_a_record",
                {{"scenes/main.json", R"({"include": ["scenes/m.json", "scenes/l.json"]})"},
                 {"scenes/m.json", kManager},
                 {"scenes/l.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "stops", "value": {"time": "late"}}]})"}},
                {"scenes/l.json: object 'Manager': Roster: field 'stops[0].time'", "expected an integer"}},
        BadCase{"dangling_reference_in_a_record",
                {{"scenes/main.json", R"({"include": ["scenes/m.json", "scenes/l.json"]})"},
                 {"scenes/m.json", kManager},
                 {"scenes/l.json", R"({"records": [{"object": "Manager", "component": "Roster", "field": "sets", "value": "Ghost"}]})"}},
                {"scenes/l.json: object 'Manager': Roster: field 'sets[0]'", "no object at path 'Ghost'"}},
        BadCase{"negative_index",
                {{"scenes/main.json", R"({"include": ["scenes/m.json"],
                    "records": [{"object": "Manager", "component": "Roster", "field": "sets", "index": -1, "value": null}]})"},
                 {"scenes/m.json", kManager}},
                {"scenes/main.json: records[0]", "\"index\" must be a whole number"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zr::test

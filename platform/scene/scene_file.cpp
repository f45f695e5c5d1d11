#include "platform/scene/scene_file.h"

#include <cstdint>
#include <map>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/json_limits.h"
#include "platform/core/json_read.h"
#include "platform/core/text.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_include.h"

namespace zr {

using nlohmann::json;

namespace {

using SceneError = SceneFileError;

// A list element a record put into a component's field, and the file that wrote it.
struct RecordSource {
  std::string field;
  std::string index;  // "[2]", as the field path names it
  std::string file;
};
using RecordSources = std::vector<RecordSource>;

class LoadContext final : public SerialContext {
 public:
  LoadContext(Engine& engine, std::string file)
      : engine_(engine), top_file_(file), file_(std::move(file)), template_mark_(engine.template_roots().size()) {}

  [[noreturn]] void fail(const std::string& problem) override {
    std::string msg = file_;
    // A bad value inside an element a record added is that record's file's mistake.
    if (records_ && fields_.size() >= 2)
      for (const auto& r : *records_)
        if (r.field == fields_[0] && r.index == fields_[1]) msg = r.file;
    if (!object_.empty()) msg += ": object '" + short_text(object_, 4 * kQuoteLength) + "'";
    if (!component_.empty()) msg += ": " + short_text(component_);
    if (!fields_.empty()) {
      std::string f;
      for (const auto& s : fields_) f += (f.empty() || s[0] == '[' ? "" : ".") + s;
      msg += ": field '" + short_text(f, 4 * kQuoteLength) + "'";
    }
    throw SceneError(msg + ": " + problem);
  }
  void defer(std::function<void()> fixup) override {
    deferred_.push_back({file_, object_, component_, fields_, records_, std::move(fixup)});
  }
  Object* find_object(std::string_view path) override {
    if (!path.empty() && path[0] == '@') {
      // Only this file's templates: the old scene's may still be there under the same names.
      const auto& all = engine_.template_roots();
      const std::string_view rest = path.substr(1);
      const std::string_view root = rest.substr(0, rest.find('/'));
      for (size_t i = template_mark_; i < all.size(); ++i)
        if (all[i]->name() == root) {
          const auto slash = rest.find('/');
          return slash == std::string_view::npos ? all[i].get() : all[i]->find(rest.substr(slash + 1));
        }
      return nullptr;
    }
    // The scene being built is staged; kept objects of the running scene can be named too.
    if (Object* o = find_in_list(staged_roots(), path)) return o;
    return find_in_list(engine_.roots(), path);
  }
  std::string object_path(const Object* o) override { return o ? o->path() : std::string(); }
  void push_field(std::string_view name) override { fields_.emplace_back(name); }
  void pop_field() override {
    if (!fields_.empty()) fields_.pop_back();
  }

  void set_file(const std::string& file) { file_ = file; }
  void set_records(const RecordSources* r) { records_ = r; }
  // Assigned, not moved in: the strings keep their buffers from object to object.
  void set_object(const std::string& path) { object_ = path; }
  void set_component(const std::string& c) { component_ = c; }
  void run_deferred() {
    for (size_t i = 0; i < deferred_.size(); ++i) {  // a fixup may defer more
      auto d = std::move(deferred_[i]);
      file_ = d.file;
      records_ = d.records;
      object_ = d.object;
      component_ = d.component;
      fields_ = d.fields;
      d.fixup();
    }
    deferred_.clear();
    file_ = top_file_;
    records_ = nullptr;
    object_.clear();
    component_.clear();
    fields_.clear();
  }
  const std::vector<std::unique_ptr<Object>>& staged_roots() { return *staged_; }
  void set_staged(const std::vector<std::unique_ptr<Object>>* s) { staged_ = s; }

 private:
  struct Deferred {
    std::string file, object, component;
    std::vector<std::string> fields;
    const RecordSources* records;
    std::function<void()> fixup;
  };
  Engine& engine_;
  std::string top_file_, file_;
  const RecordSources* records_ = nullptr;
  std::string object_, component_;
  std::vector<std::string> fields_;
  std::vector<Deferred> deferred_;
  const std::vector<std::unique_ptr<Object>>* staged_ = nullptr;
  size_t template_mark_ = 0;  // templates before this index belong to the running scene
};

// Frees a tree depth first, each container emptied before it goes: the library's own
// teardown moves every child of a container into a list of its own first, which costs a
// city's load more than the freeing.
void free_tree(json& j) {
  if (j.is_array()) {
    auto& items = j.get_ref<json::array_t&>();
    for (json& v : items)
      if (v.is_structured()) free_tree(v);
    items.clear();
  } else if (j.is_object()) {
    auto& members = j.get_ref<json::object_t&>();
    for (auto& [key, v] : members)
      if (v.is_structured()) free_tree(v);
    members.clear();
  }
  j = nullptr;
}

// The members an object entry may have, found in one pass over it.
struct ObjectEntry {
  const json *name = nullptr, *tag = nullptr, *active = nullptr, *keep = nullptr, *position = nullptr,
             *rotation = nullptr, *scale = nullptr, *components = nullptr, *children = nullptr, *from = nullptr;
};

// Points the member named `key` at its value; false for a key objects do not have.
bool take_member(ObjectEntry& e, std::string_view key, const json& value) {
  static constexpr std::pair<std::string_view, const json* ObjectEntry::*> kKeys[] = {
      {"name", &ObjectEntry::name},         {"tag", &ObjectEntry::tag},
      {"active", &ObjectEntry::active},     {"keep", &ObjectEntry::keep},
      {"position", &ObjectEntry::position}, {"rotation", &ObjectEntry::rotation},
      {"scale", &ObjectEntry::scale},       {"components", &ObjectEntry::components},
      {"children", &ObjectEntry::children}, {"from", &ObjectEntry::from},
      {"comment", nullptr}};
  for (const auto& [k, member] : kKeys)
    if (k == key) {
      if (member) e.*member = &value;
      return true;
    }
  return false;
}

// A scene put together from its files, with the file each entry came from: what one load
// builds from, freed root by root as it goes.
struct AssembledScene {
  json doc;
  std::map<const json*, std::string> object_files;
  std::map<const json*, RecordSources> record_sources;
};

// What is kept of a scene for a load again: its assembled tree packed as MessagePack (a tenth
// of the tree's memory, and a tree is about six times its text), where its entries came from,
// and the stamps of its files.
struct PackedScene {
  std::vector<std::uint8_t> doc;
  std::vector<std::pair<json::json_pointer, std::string>> object_files;
  std::vector<SceneAssembly::RecordSource> record_sources;
  std::vector<FileStamp> files;  // the scene file, then each include
};

// The scenes loaded last (Restart and Next load the same one again), each reused only while
// every one of its files has the size and modification time it had when it was read. One of
// more than kMaxCachedSceneObjects objects (a city many times the shipped one) is not kept:
// a load again reads its files again.
class SceneCache {
 public:
  std::shared_ptr<const PackedScene> find(const std::string& file, const std::filesystem::path& path) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first != file) continue;
      const auto& files = it->second->files;
      bool fresh = !files.empty() && files.front().path == path;
      for (size_t i = 0; fresh && i < files.size(); ++i) fresh = stamp_file(files[i].path) == files[i];
      if (!fresh) {
        entries_.erase(it);
        return nullptr;
      }
      auto hit = it->second;
      entries_.erase(it);
      entries_.emplace_back(file, hit);
      return hit;
    }
    return nullptr;
  }
  void keep(const std::string& file, std::shared_ptr<const PackedScene> scene) {
    std::erase_if(entries_, [&](const auto& e) { return e.first == file; });
    entries_.emplace_back(file, std::move(scene));
    if (entries_.size() > kKept) entries_.erase(entries_.begin());
  }

 private:
  static constexpr size_t kKept = 2;  // the level and the menu
  std::vector<std::pair<std::string, std::shared_ptr<const PackedScene>>> entries_;  // latest last
};

class SceneBuilder final : public SceneJob {
 public:
  // From text; a cache given keeps what is made, for loads while the files stay the same.
  SceneBuilder(std::string file, std::optional<std::string> text, std::shared_ptr<SceneCache> cache = nullptr,
               std::optional<FileStamp> stamp = std::nullopt)
      : file_(std::move(file)), text_(std::move(text)), cache_(std::move(cache)), stamp_(std::move(stamp)) {}
  // From a scene put together by a load before.
  SceneBuilder(std::string file, std::shared_ptr<const PackedScene> packed)
      : file_(std::move(file)), packed_(std::move(packed)) {}

  bool step(Engine& engine) override {
    if (failed_) return true;
    try {
      if (!ctx_) {
        ctx_ = std::make_unique<LoadContext>(engine, file_);
        ctx_->set_staged(&engine.staged_roots());
        parse(engine);
        return false;
      }
      // Build a slice of root objects per step so a background load spreads over frames.
      size_t built = 0;
      const auto& objects = scene_->doc.at("objects");
      while (next_root_ < objects.size() && built < kObjectsPerStep) {
        built += build_object(engine, objects[next_root_], nullptr, ObjectPlace::Staging, "", file_);
        free_tree(scene_->doc["objects"][next_root_]);  // built: its entry is not needed again
        ++next_root_;
      }
      if (next_root_ < objects.size()) return false;
      ctx_->run_deferred();
      validate();
      done_ = true;
      return true;
    } catch (const SceneError& e) {
      return fail(engine, e.what());
    } catch (const std::exception& e) {
      return fail(engine, file_ + ": " + e.what());
    }
  }

  float progress() const override {
    if (done_) return 1;
    if (!ctx_ || !scene_ || scene_->doc.at("objects").empty()) return 0.1f;
    return 0.1f + 0.85f * static_cast<float>(next_root_) / static_cast<float>(scene_->doc.at("objects").size());
  }
  bool failed() const override { return failed_; }
  const std::string& error() const override { return error_; }

  void commit(Engine& engine) override {
    // Roots move into the scene in file order and wake in that order.
    for (Object* o : keep_) o->keep_on_load();
    for (Object* o : made_roots_) engine.commit_staged(o);
  }

 private:
  static constexpr size_t kObjectsPerStep = 400;

  bool fail(Engine& engine, std::string msg) {
    failed_ = true;
    error_ = std::move(msg);
    // Templates made by this file go again; the running scene is left as it was.
    for (auto& h : made_templates_)
      if (Object* o = h.get()) engine.destroy_immediate(o);
    return true;
  }

  void parse(Engine& engine) {
    if (!scene_) {
      SceneAssembly scene;
      if (packed_) {
        scene.doc = read_packed_json(packed_->doc);
        scene.object_files = packed_->object_files;
        scene.record_sources = packed_->record_sources;
        packed_.reset();
      } else {
        if (!text_) throw SceneError(file_ + ": cannot read the file");
        scene = assemble_scene(file_, *text_);
        text_.reset();
        if (cache_ && stamp_ && scene.all_stamped && scene.objects <= kMaxCachedSceneObjects) {
          auto packed = std::make_shared<PackedScene>();
          packed->doc = json::to_msgpack(scene.doc);
          packed->object_files = scene.object_files;
          packed->record_sources = scene.record_sources;
          packed->files.push_back(*stamp_);
          packed->files.insert(packed->files.end(), scene.includes.begin(), scene.includes.end());
          cache_->keep(file_, std::move(packed));
        }
      }
      auto made = std::make_unique<AssembledScene>();
      made->doc = std::move(scene.doc);
      // Errors name the file that wrote the entry, so map entries to files once they sit still.
      for (const auto& [at, file] : scene.object_files) made->object_files[&made->doc.at(at)] = file;
      for (const auto& r : scene.record_sources)
        made->record_sources[&made->doc.at(r.component)].push_back(
            {r.field, "[" + std::to_string(r.index) + "]", r.file});
      scene_ = std::move(made);
    }
    build_templates(engine, scene_->doc.at("templates"));
    // Templates are complete before anything copies them.
    ctx_->run_deferred();
  }

  void build_templates(Engine& engine, const json& list) {
    for (const auto& t : list) {
      const size_t before = engine.template_roots().size();
      build_object(engine, t, nullptr, ObjectPlace::Template, "@", file_);
      if (engine.template_roots().size() > before) made_templates_.emplace_back(engine.template_roots().back().get());
    }
  }

  // Builds one object tree; returns how many objects it made.
  // depth counts from 1 for a root; deeper trees are refused before they reach code that
  // walks them recursively.
  size_t build_object(Engine& engine, const json& j, Object* parent, ObjectPlace place, const std::string& prefix,
                      const std::string& parent_file, int depth = 1, const std::string* parent_path = nullptr) {
    const auto from_file = scene_->object_files.find(&j);
    const std::string& file = from_file != scene_->object_files.end() ? from_file->second : parent_file;
    ctx_->set_file(file);
    // One pass over the entry finds every member (a city has tens of thousands of entries).
    ObjectEntry e;
    const std::string* unknown = nullptr;
    if (j.is_object())
      for (auto it = j.begin(); it != j.end(); ++it)
        if (!take_member(e, it.key(), *it) && !unknown) unknown = &it.key();
    const bool named = e.name && e.name->is_string() && !e.name->get_ref<const std::string&>().empty();
    const std::string where = (parent ? (parent_path ? *parent_path : parent->path()) + "/" : prefix) +
                              (named ? e.name->get_ref<const std::string&>() : std::string("?"));
    ctx_->set_object(where);
    ctx_->set_component("");
    if (!j.is_object()) ctx_->fail("an object entry must be a JSON object");
    if (depth > kMaxObjectDepth) ctx_->fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (unknown) ctx_->fail("unknown key '" + short_text(*unknown) + "'");
    if (!named) ctx_->fail("every object needs a \"name\"");
    const std::string& name = e.name->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos) ctx_->fail("names cannot contain '/'");

    Object* o = make_object(engine, e, name, parent, place);
    size_t made = 1;
    const bool active = read_placement(*o, e, parent != nullptr);
    if (e.components) build_components(*o, e);
    if (e.children) {
      if (!e.children->is_array()) ctx_->fail("\"children\" must be an array");
      // The path is worked out once for all the children: it scans the object's siblings.
      const std::string path = o->path();
      for (const auto& ch : *e.children) made += build_object(engine, ch, o, place, prefix, file, depth + 1, &path);
      ctx_->set_file(file);
      ctx_->set_object(where);
    }
    o->set_active(active);
    return made;
  }

  // The object itself: a copy of its template ("from") or a new one.
  Object* make_object(Engine& engine, const ObjectEntry& e, const std::string& name, Object* parent, ObjectPlace place) {
    Object* o = nullptr;
    if (e.from) {
      if (!e.from->is_string()) ctx_->fail("\"from\" must name a template (\"@Name\")");
      const std::string& from = e.from->get_ref<const std::string&>();
      Object* tpl = ctx_->find_object(from);
      if (!tpl || !tpl->is_template()) ctx_->fail("no template '" + short_text(from) + "'");
      o = engine.instantiate_in(*tpl, parent, place);
      o->set_name(name);
    } else {
      o = engine.create_object(name, parent, place);
    }
    if (!parent && place != ObjectPlace::Template) made_roots_.push_back(o);
    return o;
  }

  template <typename T>
  void read_value(const json& v, const char* field, T* out) {
    ctx_->push_field(field);
    CodecFor<T>::get()->read(out, v, *ctx_);
    ctx_->pop_field();
  }

  // Tag, keep, position, rotation and scale; returns whether the object is to be active
  // (set once its children are built).
  bool read_placement(Object& o, const ObjectEntry& e, bool has_parent) {
    bool active = true;
    if (e.active) {
      if (!e.active->is_boolean()) ctx_->fail("\"active\" must be true or false");
      active = e.active->get<bool>();
    }
    if (e.tag) {
      if (!e.tag->is_string()) ctx_->fail("\"tag\" must be a string");
      o.set_tag(e.tag->get<std::string>());
    }
    if (e.keep) {
      if (!e.keep->is_boolean()) ctx_->fail("\"keep\" must be true or false");
      if (e.keep->get<bool>()) {
        if (has_parent) ctx_->fail("only root objects can be kept across scene loads");
        keep_.push_back(&o);
      }
    }
    if (e.position) {
      Vec3 p;
      read_value(*e.position, "position", &p);
      o.set_local_position(p);
    }
    if (e.rotation) {
      Quat q;
      read_value(*e.rotation, "rotation", &q);
      o.set_local_rotation(q);
    }
    if (e.scale) {
      Vec3 sc;
      read_value(*e.scale, "scale", &sc);
      o.set_local_scale(sc);
    }
    return active;
  }

  void build_components(Object& o, const ObjectEntry& e) {
    if (!e.components->is_array()) ctx_->fail("\"components\" must be an array");
    size_t index = 0;
    for (const auto& c : *e.components) {
      const auto records = scene_->record_sources.find(&c);
      ctx_->set_records(records != scene_->record_sources.end() ? &records->second : nullptr);
      build_component(o, e, c, index++);
    }
    ctx_->set_records(nullptr);
    ctx_->set_component("");
  }

  void build_component(Object& o, const ObjectEntry& e, const json& c, size_t index) {
    const json *type_j = nullptr, *enabled = nullptr, *fields = nullptr;
    const std::string* unknown_key = nullptr;
    if (c.is_object())
      for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& k = it.key();
        if (k == "type")
          type_j = &*it;
        else if (k == "enabled")
          enabled = &*it;
        else if (k == "fields")
          fields = &*it;
        else if (k != "comment" && !unknown_key)
          unknown_key = &k;
      }
    if (!type_j || !type_j->is_string()) {
      ctx_->set_component("component " + std::to_string(index));
      ctx_->fail("a component entry needs a \"type\"");
    }
    const std::string& type = type_j->get_ref<const std::string&>();
    ctx_->set_component(type);
    if (unknown_key) ctx_->fail("unknown key '" + short_text(*unknown_key) + "'");
    const ClassInfo* cls = Registry::global().find(type);
    if (!cls || !cls->create) ctx_->fail("unknown component '" + short_text(type) + "'");
    // Objects made from a template can set fields of the component they already have.
    Component* comp = e.from ? o.get_component(*cls) : nullptr;
    if (!comp) comp = o.add_component(*cls);
    if (enabled) {
      if (!enabled->is_boolean()) ctx_->fail("\"enabled\" must be true or false");
      comp->set_enabled(enabled->get<bool>());
    }
    if (fields) detail::read_fields(cls->fields, static_cast<Component*>(comp), *fields, *ctx_, type);
    made_components_.emplace_back(comp);
  }

  void validate() {
    for (auto& h : made_components_)
      if (Component* c = h.get()) c->on_validate();
    made_components_.clear();
  }

  std::string file_;
  std::optional<std::string> text_;
  std::shared_ptr<SceneCache> cache_;
  std::optional<FileStamp> stamp_;  // of the scene file, taken before it was read
  std::shared_ptr<const PackedScene> packed_;
  std::unique_ptr<AssembledScene> scene_;
  std::unique_ptr<LoadContext> ctx_;
  size_t next_root_ = 0;
  bool failed_ = false, done_ = false;
  std::string error_;
  std::vector<Object*> made_roots_;
  std::vector<Handle<Object>> made_templates_;
  std::vector<Handle<Component>> made_components_;
  std::vector<Object*> keep_;
};

}  // namespace
}  // namespace zr

namespace zr {

std::unique_ptr<SceneJob> scene_from_text(std::string file, std::string text) {
  return std::make_unique<SceneBuilder>(std::move(file), std::move(text));
}

SceneSource scene_files() {
  auto cache = std::make_shared<SceneCache>();
  return [cache](Engine&, const std::string& name) -> std::unique_ptr<SceneJob> {
    const std::string rel = "scenes/" + name + ".json";
    const auto path = asset_path(rel);
    if (!path) return std::make_unique<SceneBuilder>(rel, std::nullopt);
    if (auto again = cache->find(rel, *path)) return std::make_unique<SceneBuilder>(rel, std::move(again));
    auto stamp = stamp_file(*path);
    auto text = read_text_file(*path);
    if (!text) return std::make_unique<SceneBuilder>(rel, std::nullopt);
    return std::make_unique<SceneBuilder>(rel, std::move(text), cache, std::move(stamp));
  };
}

void use_scene_files(Engine& engine) {
  engine.set_scene_source(scene_files());
  const auto path = asset_path("scenes/build.json");
  if (!path) return;
  const auto text = read_text_file(*path);
  if (!text) return;
  try {
    if (const auto deep = json_too_deep(*text)) throw std::runtime_error(*deep);
    const json j = json::parse(*text);
    std::vector<std::string> names;
    for (const auto& n : j.at("scenes")) names.push_back(n.get<std::string>());
    engine.set_build_list(std::move(names));
  } catch (const std::exception& e) {
    log_line(std::string("scenes/build.json: ") + e.what());
  }
}

bool load_scene_text(Engine& engine, const std::string& file, const std::string& text, std::string* error) {
  auto previous = scene_files();
  engine.set_scene_source([&](Engine&, const std::string&) { return scene_from_text(file, text); });
  const bool ok = engine.load_scene_now(file, error);
  engine.set_scene_source(previous);
  return ok;
}

}  // namespace zr

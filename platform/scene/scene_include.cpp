/*
 * Builds one scene document out of a scene file and the files it includes, and notes which file
 * wrote each piece so that later errors can name it. assemble_scene parses the text and hands it
 * to an Assembler, whose gather walks the includes depth first, moves templates and objects into
 * the shared document and sets "children_of" and "records" entries aside. finish applies those
 * entries once the object lists are complete, then writes the lists that records added to. Places
 * in the document are held as JSON pointers, which stay right while lists grow because entries are
 * only appended. Mistakes found on the way are thrown as SceneFileError.
 */
#include "platform/scene/scene_include.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/core/registry.h"
#include "platform/core/json_limits.h"
#include "platform/core/json_read.h"
#include "platform/core/text.h"
#include "platform/scene/assets.h"

namespace zr {

namespace {

using nlohmann::json;
using Ptr = json::json_pointer;

// SceneBuilder::step shows the text of a SceneFileError as it stands, while other exceptions get
// the scene's file name put in front. So each message passed here has to name the file itself.
[[noreturn]] void fail(const std::string& message) { throw SceneFileError(message); }

// Gives different spellings of a file one name, so the cycle and "named twice" checks can compare
// strings: "scenes/./a.json" and "scenes/x/../a.json" both become "scenes/a.json". This works on
// the text alone; symbolic links are not followed.
std::string normal_name(const std::string& name) {
  return std::filesystem::path(name).lexically_normal().generic_string();
}

// 0 and 2 pass; -1, 2.0 and "2" do not, since a number written with a fraction is stored as a
// float.
bool is_index(const json& v) { return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0); }

// "Wheel#1" -> ("Wheel", 1), as object paths name same-named siblings.
std::pair<std::string_view, int> split_occurrence(std::string_view part) {
  const auto hash = part.rfind('#');
  // Without a whole number after the last '#', the part is a plain name: "Wheel", "Wheel#" and
  // "Wheel#x" come back unchanged with occurrence 0.
  if (hash == std::string_view::npos || hash + 1 >= part.size()) return {part, 0};
  int k = 0;
  const auto tail = part.substr(hash + 1);
  auto [p, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), k);
  if (ec != std::errc() || p != tail.data() + tail.size()) return {part, 0};
  return {part.substr(0, hash), k};
}

// The length of the first array past the element cap, depth first; 0 when there is none.
// Lists of objects (a file's objects and templates, an object's children) are bounded by
// the object cap instead, so only what is inside their objects is looked at here; `objects`
// (when given) counts their entries on the way. The walk visits every value of a city:
// leaves are passed over without a call, and the library's containers are walked directly.
size_t array_over_cap(const json& j, bool object_list, size_t* objects);

size_t object_over_cap(const json& o, size_t* objects) {
  // A list entry that is not an object is still walked for long arrays; build_object refuses it
  // later with a proper message.
  if (!o.is_object()) return array_over_cap(o, false, nullptr);
  for (const auto& [key, v] : o.get_ref<const json::object_t&>())
    if (v.is_structured()) {
      // Only "children" holds scene objects, so only that list escapes the element cap and adds to
      // the count. Arrays under other keys, such as "components", are held to the cap.
      const bool list = v.is_array() && key == "children";
      if (const size_t n = array_over_cap(v, list, list ? objects : nullptr)) return n;
    }
  return 0;
}

size_t array_over_cap(const json& j, bool object_list, size_t* objects) {
  if (j.is_array()) {
    const auto& items = j.get_ref<const json::array_t&>();
    // An array of exactly kMaxSceneArrayElements passes. What is returned is the size of the
    // offending array, which cannot be 0, so callers can use 0 to mean "none".
    if (!object_list && items.size() > kMaxSceneArrayElements) return items.size();
    if (object_list && objects) *objects += items.size();
    for (const json& v : items)
      if (v.is_structured())
        if (const size_t n = object_list ? object_over_cap(v, objects) : array_over_cap(v, false, nullptr)) return n;
  } else if (j.is_object()) {
    for (const auto& [key, v] : j.get_ref<const json::object_t&>())
      if (v.is_structured())
        if (const size_t n = array_over_cap(v, false, nullptr)) return n;
  }
  return 0;
}

size_t scene_array_over_cap(const json& doc, size_t* objects) {
  if (!doc.is_object()) return 0;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& v = it.value();
    size_t n = 0;
    if (it.key() == "objects" || it.key() == "templates") {
      n = array_over_cap(v, true, objects);
    } else if (it.key() == "children_of" && v.is_array()) {
      n = v.size() > kMaxSceneArrayElements ? v.size() : 0;
      for (size_t i = 0; !n && i < v.size(); ++i) n = object_over_cap(v[i], nullptr);
    } else {
      n = array_over_cap(v, false, nullptr);
    }
    if (n) return n;
  }
  return 0;
}

// Objects in a tree: the object and every child below it.
size_t tree_size(const json& o) {
  size_t n = 1;
  if (o.is_object())
    if (const auto c = o.find("children"); c != o.end() && c->is_array())
      for (const auto& child : *c) n += tree_size(child);
  return n;
}

// The objects of a file whose "children" lists hold `children` entries together, as the
// reader counted them: those, and the entries of its object lists, less the children that
// "children_of" adds (they are counted when they are added).
size_t file_objects(const json& doc, size_t children) {
  // Example: two root objects, one with 3 children, plus a "children_of" entry adding one child
  // that has 2 of its own. The reader counted 3 + 1 + 2 = 6, the roots give n = 2 and added is 3,
  // so the result is 2 + 6 - 3 = 5.
  size_t n = 0;
  for (const char* key : {"objects", "templates"})
    if (const auto it = doc.find(key); it != doc.end() && it->is_array()) n += it->size();
  size_t added = 0;
  if (const auto it = doc.find("children_of"); it != doc.end() && it->is_array())
    for (const json& entry : *it)
      if (entry.is_object())
        if (const auto c = entry.find("children"); c != entry.end() && c->is_array())
          for (const json& child : *c) added += tree_size(child);
  // The sizes are unsigned, so a plain subtraction would wrap to a huge count if added were ever
  // the larger.
  return n + (children >= added ? children - added : 0);
}

// A scene file's JSON and the number of objects in its object lists (their children too).
struct ParsedFile {
  json doc;
  size_t objects = 0;
};

// The JSON of one scene file; a file that is not JSON (or nests too deep, or holds an
// array past the cap) is a SceneFileError naming it, with the line and column of a
// syntax error.
ParsedFile parse_scene_text(const std::string& file, const std::string& text) {
  ParsedFile parsed;
  json& doc = parsed.doc;
  PlainJsonStats stats;
  stats.counted_key = "children";
  // Stays true when read_plain_json gives no document, since its counts cannot be relied on then
  // and the walk has to find both the long arrays and the number of objects.
  bool walk = true;
  if (auto plain = read_plain_json(text, &stats)) {
    // A long array seen by the reader is not yet a mistake: it may be the "objects" list, which is
    // allowed to pass the element cap. The walk tells the two apart. A document that is not an
    // object also takes the walk, which returns at once, and gather then refuses it.
    doc = std::move(*plain);  // shallow enough and well formed
    // No array past the cap anywhere: the objects are counted from what the reader saw.
    walk = stats.longest_array > kMaxSceneArrayElements || !doc.is_object();
  } else {
    // Depth is checked before json::parse so that text nested too deep is refused before a tree is
    // built from it.
    if (const auto deep = json_too_deep(text)) fail(file + ": " + *deep);
    try {
      doc = json::parse(text);
    } catch (const json::parse_error& e) {
      fail(file + ": " + syntax_error_text(text, e));
    } catch (const json::exception& e) {  // a number too large for a double
      fail(file + ": " + e.what());
    }
  }
  if (walk) {
    if (const size_t n = scene_array_over_cap(doc, &parsed.objects))
      fail(file + ": an array of " + std::to_string(n) + " elements (at most " +
           std::to_string(kMaxSceneArrayElements) + " in a scene file)");
  } else {
    parsed.objects = file_objects(doc, stats.counted);
  }
  return parsed;
}

// Holds the state of one assembly and is used once, in the order start, gather for the top file
// (which recurses through include), finish. finish moves the result out, so nothing can be
// gathered after it.
class Assembler {
 public:
  void gather(const std::string& file, ParsedFile parsed) {
    json& doc = parsed.doc;
    if (!doc.is_object()) fail(file + ": a scene file is a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "include" && it.key() != "templates" && it.key() != "objects" && it.key() != "children_of" &&
          it.key() != "records" && it.key() != "comment")
        fail(file + ": unknown key '" + short_text(it.key()) + "'");
    // The chain holds the files being gathered right now, from the top file down to this one. It
    // must be pushed before the includes are followed, because include looks in it for cycles, and
    // popped at the end so that a sibling include does not see this file as its parent.
    chain_.push_back(file);
    if (doc.contains("include")) {
      if (!doc["include"].is_array()) fail(file + ": \"include\" must be an array of file names");
      for (const auto& inc : doc["include"]) {
        if (!inc.is_string()) fail(file + ": \"include\" must be an array of file names");
        include(file, inc.get<std::string>());
      }
    }
    // Its templates and objects, counted as the file was read.
    add_objects(file, parsed.objects);
    // The includes were gathered above, so their objects stand in the lists before this file's
    // own. SceneBuilder builds and wakes roots in list order, which makes this order visible in
    // the running scene.
    take_objects(file, doc, "templates");
    take_objects(file, doc, "objects");
    take_entries(file, doc, "children_of", children_of_);
    take_entries(file, doc, "records", records_);
    chain_.pop_back();
  }

  // Once every file is in: children first, since records may name objects they add.
  SceneAssembly finish() {
    for (auto& p : children_of_) add_children(p);
    for (auto& p : records_) put_record(p);
    // Lists are written only after every record has its slot, so records may name indices in any
    // order: index 3 may come before index 2 without counting as a gap.
    for (auto& t : targets_) write_target(t);
    out_.objects = objects_;
    return std::move(out_);
  }

  void start() {
    // Both lists must exist even when no file has any entries for them, since SceneBuilder reads
    // them with at(), which throws on a missing key.
    out_.doc = {{"templates", json::array()}, {"objects", json::array()}};
  }

 private:
  // An entry set aside until finish. n is its position in its own file's list, so at() gives a
  // place an author can look up, such as "scenes/a.json: records[2]".
  struct Pending {
    std::string file;
    std::string list;  // "children_of" or "records"
    size_t n = 0;
    json entry;
    std::string at() const { return file + ": " + list + "[" + std::to_string(n) + "]"; }
  };
  struct Slot {
    json value;
    std::string file;
    bool from_record = false;
  };
  // One list field that records add to.
  struct Target {
    Ptr component;
    std::string field;
    // Keyed by list index and kept in order, so write_target can go through it from 0 up and
    // notice a gap.
    std::map<size_t, Slot> slots;
    std::map<size_t, std::string> where;  // index -> the record's "file: records[n]: object ..." prefix
  };

  void count_objects(const std::string& file, const json& o) { add_objects(file, tree_size(o)); }
  void add_objects(const std::string& file, size_t n) {
    // The total runs over all the files of the scene, so the file named in the error is the one
    // that went past the cap, not necessarily the one with the most objects.
    objects_ += n;
    if (objects_ > kMaxSceneObjects)
      fail(file + ": more than " + std::to_string(kMaxSceneObjects) + " objects in the scene (the cap for one scene)");
  }

  std::string chain_text() const {
    std::string s;
    for (const auto& f : chain_) s += (s.empty() ? "" : " -> ") + f;
    return s;
  }

  void include(const std::string& file, const std::string& name) {
    if (!asset_path(name)) fail(file + ": include '" + short_text(name) + "' must be a path inside assets/");
    const std::string norm = normal_name(name);
    // This has to come before the "named twice" check. If a.json includes b.json and b.json
    // includes a.json, an included a.json is in both the chain and included_by_, and only this
    // check reports it as a cycle with the whole route.
    for (const auto& f : chain_)
      if (f == norm) fail(chain_.front() + ": include cycle: " + chain_text() + " -> " + norm);
    // Its objects would be there twice, and a file listed over and over costs a read each time.
    if (const auto seen = included_by_.find(norm); seen != included_by_.end())
      fail(file + ": include '" + norm + "' is named twice: " + seen->second + " includes it already");
    // Entered before the file is read, so the includes inside it already see it as taken.
    included_by_[norm] = file;
    if (included_by_.size() > kMaxSceneIncludes)
      fail(chain_.front() + ": more than " + std::to_string(kMaxSceneIncludes) + " includes (the cap for one scene)");
    const auto path = *asset_path(norm);
    // The stamp is taken before the read. If the file changes in between, the stamp is older than
    // the text and the next load sees a difference and reads again; the other way round, old text
    // could be cached under a new stamp. A file without a stamp clears all_stamped, and
    // SceneBuilder then does not cache the scene.
    if (auto stamp = stamp_file(path))
      out_.includes.push_back(std::move(*stamp));
    else
      out_.all_stamped = false;
    std::string why;
    auto text = read_text_file(path, &why);
    if (!text) fail(chain_text() + ": cannot read include '" + short_text(name) + "' (" + why + ")");
    ParsedFile parsed = parse_scene_text(norm, *text);
    text.reset();  // a city's text is tens of megabytes: gone before its objects are taken
    gather(norm, std::move(parsed));
  }

  void take_objects(const std::string& file, json& doc, const char* key) {
    if (!doc.contains(key)) return;
    if (!doc[key].is_array()) fail(file + ": \"" + key + "\" must be an array");
    json& into = out_.doc[key];
    for (auto& o : doc[key]) {
      // into.size() is the index the entry is about to get, so this has to run before the
      // push_back. Only roots are noted here; file_of works out the file of anything below them.
      out_.object_files.emplace_back(Ptr("/" + std::string(key)) / into.size(), file);
      into.push_back(std::move(o));
    }
  }

  void take_entries(const std::string& file, json& doc, const char* key, std::vector<Pending>& into) {
    if (!doc.contains(key)) return;
    if (!doc[key].is_array()) fail(file + ": \"" + key + "\" must be an array");
    size_t n = 0;
    // Moved out because the file's document is gone by the time finish runs. The entries are
    // checked only then, by keys_only and text_key.
    for (auto& e : doc[key]) into.push_back({file, key, n++, std::move(e)});
  }

  // The entry of the object at a scene path, as the assembled files say it.
  std::optional<Ptr> find(std::string_view path) const {
    Ptr list("/objects");
    if (!path.empty() && path[0] == '@') {
      list = Ptr("/templates");
      path.remove_prefix(1);
    }
    // Goes down one path part per turn, with list pointing at the array to search. Only what the
    // files spell out is found: children an object would get from its "from" template are not in
    // the document yet. An empty path, a lone "@" or a path ending in '/' finds nothing.
    while (!path.empty()) {
      if (!out_.doc.contains(list) || !out_.doc.at(list).is_array()) return std::nullopt;
      const json& entries = out_.doc.at(list);
      const auto slash = path.find('/');
      const std::string_view head = path.substr(0, slash);
      const auto [name, occurrence] = split_occurrence(head);
      std::optional<size_t> hit;
      int seen = 0;
      for (size_t i = 0; i < entries.size() && !hit; ++i) {
        const json& e = entries[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
        const std::string& n = e["name"].get_ref<const std::string&>();
        // An entry whose name is the whole part, '#' included, matches directly. Otherwise
        // same-named siblings are counted off: for "Wheel#1" the first "Wheel" compares 0 with 1
        // and raises seen, and the second compares 1 with 1 and is the hit.
        if (n == head || (n == name && seen++ == occurrence)) hit = i;
      }
      if (!hit) return std::nullopt;
      if (slash == std::string_view::npos) return list / *hit;
      list = list / *hit / "children";
      path = path.substr(slash + 1);
    }
    return std::nullopt;
  }

  // The file that wrote the object at `p` (the deepest root or added child holding it).
  std::string file_of(const Ptr& p) const {
    const std::string s = p.to_string();
    std::string best, file;
    for (const auto& [q, f] : out_.object_files) {
      const std::string qs = q.to_string();
      // The longest noted pointer that holds p wins: for "/objects/3/children/2/components/0" an
      // added child at "/objects/3/children/2" beats the root "/objects/3". The added "/" keeps
      // "/objects/1" from matching "/objects/10".
      if ((s == qs || s.rfind(qs + "/", 0) == 0) && qs.size() > best.size()) {
        best = qs;
        file = f;
      }
    }
    return file;
  }

  // Called before anything else looks into an entry, because it also makes sure that the entry is
  // an object, which text_key and the lookups after it take for granted.
  static void keys_only(const Pending& p, std::initializer_list<const char*> keys) {
    if (!p.entry.is_object()) fail(p.at() + ": an entry must be a JSON object");
    for (auto it = p.entry.begin(); it != p.entry.end(); ++it) {
      bool known = it.key() == "comment";
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) fail(p.at() + ": unknown key '" + short_text(it.key()) + "'");
    }
  }
  static std::string text_key(const Pending& p, const char* key) {
    if (!p.entry.contains(key) || !p.entry[key].is_string() || p.entry[key].get<std::string>().empty())
      fail(p.at() + ": needs \"" + key + "\" (a name)");
    return p.entry[key].get<std::string>();
  }

  void add_children(Pending& p) {
    keys_only(p, {"object", "children"});
    const std::string path = text_key(p, "object");
    if (!p.entry.contains("children") || !p.entry["children"].is_array())
      fail(p.at() + ": object '" + short_text(path) + "': \"children\" must be an array");
    // Entries are applied in the order they were gathered, so one can name an object that an
    // earlier entry added, including one from an included file, but not one that a later entry
    // adds.
    const auto target = find(path);
    if (!target) fail(p.at() + ": no object at path '" + short_text(path) + "'");
    json& t = out_.doc[*target];
    if (!t.contains("children")) t["children"] = json::array();
    if (!t["children"].is_array()) fail(file_of(*target) + ": object '" + short_text(path) + "': \"children\" must be an array");
    for (auto& child : p.entry["children"]) {
      count_objects(p.file, child);
      // Noted before the push, while size() is still the new child's index. The child gets the
      // file of the entry that added it, which may differ from the file of the object it hangs
      // under.
      out_.object_files.emplace_back(*target / "children" / t["children"].size(), p.file);
      t["children"].push_back(std::move(child));
    }
  }

  void put_record(Pending& p) {
    keys_only(p, {"object", "component", "field", "index", "value"});
    const std::string path = text_key(p, "object");
    const std::string type = text_key(p, "component");
    const std::string field = text_key(p, "field");
    const std::string at = p.at() + ": object '" + short_text(path) + "'";
    const std::string at_field = at + ": " + type + ": field '" + short_text(field) + "'";
    if (!p.entry.contains("value")) fail(at_field + ": needs a \"value\"");
    if (p.entry.contains("index") && !is_index(p.entry["index"])) fail(at_field + ": \"index\" must be a whole number, 0 or more");

    const auto object = find(path);
    if (!object) fail(p.at() + ": no object at path '" + short_text(path) + "'");
    // The class and field are checked against the registry here, so component classes must be
    // registered before a scene with records is assembled. A class without a create function is
    // treated as unknown.
    const ClassInfo* cls = Registry::global().find(type);
    if (!cls || !cls->create) fail(at + ": unknown component '" + short_text(type) + "'");
    if (!cls->field(field)) fail(at + ": " + type + ": unknown field '" + short_text(field) + "'");
    const json& o = out_.doc[*object];
    std::optional<Ptr> component;
    if (o.contains("components") && o["components"].is_array())
      for (size_t i = 0; i < o["components"].size() && !component; ++i) {
        const json& c = o["components"][i];
        // The first component of this type is taken, so a second one of the same type on the
        // object cannot be reached by a record. A component that would come only from the object's
        // template is not in its entry and is refused below.
        if (c.is_object() && c.value("type", std::string()) == type) component = *object / "components" / i;
      }
    if (!component) fail(at + ": the object has no " + type + " in the scene files");

    Target& t = target(*component, field, path, type);
    // Without an index the record goes after the highest slot taken so far: a list with elements 0
    // and 1 gives 2, and after a record placed at 5 the next gets 6. An empty list gives 0.
    const size_t index = p.entry.contains("index") ? p.entry["index"].get<size_t>()
                                                   : (t.slots.empty() ? 0 : t.slots.rbegin()->first + 1);
    // A record never replaces anything: the slot may hold one of the component's own elements or
    // another record's, and either way the file that has it is named.
    if (auto it = t.slots.find(index); it != t.slots.end())
      fail(at_field + ": index " + std::to_string(index) + " is already taken by " + it->second.file);
    t.slots[index] = Slot{std::move(p.entry["value"]), p.file, true};
    // Kept for write_target, which can find a gap only after all records are in and no longer has
    // the entry at hand.
    t.where[index] = at_field;
  }

  // Finds the target for this component and field, or makes one. The reference points into
  // targets_, so it is good only until the next call, which may grow the vector.
  Target& target(const Ptr& component, const std::string& field, const std::string& path, const std::string& type) {
    for (auto& t : targets_)
      if (t.component == component && t.field == field) return t;
    Target t{component, field, {}, {}};
    json& c = out_.doc[component];
    if (c.contains("fields") && !c["fields"].is_object())
      fail(file_of(component) + ": object '" + short_text(path) + "': " + type + ": \"fields\" must be an object");
    if (c.contains("fields") && c["fields"].contains(field)) {
      const json& own = c["fields"][field];
      if (!own.is_array())
        fail(file_of(component) + ": object '" + short_text(path) + "': " + type + ": field '" + field +
             "': records add to a list, and this field is not one");
      // The elements the component already has take the first slots, numbered from 0 without gaps,
      // so records add to them. They are copies; the list in the document stays as it is until
      // write_target replaces it.
      for (size_t i = 0; i < own.size(); ++i) t.slots[i] = Slot{own[i], file_of(component), false};
    }
    targets_.push_back(std::move(t));
    return targets_.back();
  }

  void write_target(Target& t) {
    json list = json::array();
    for (auto& [index, slot] : t.slots) {
      // With own elements 0 and 1 and a record at 3, the list has 2 elements when 3 comes up, so
      // index 2 is reported as empty. The index in the error is always a record's, because own
      // elements have no gaps, so where has text for it.
      if (index != list.size())
        fail(t.where[index] + ": index " + std::to_string(index) + " leaves index " + std::to_string(list.size()) +
             " empty");
      // Noted for records only. LoadContext::fail uses it to blame the record's file for a bad
      // value, where an element of the component's own list is blamed on the object's file.
      if (slot.from_record) out_.record_sources.push_back({t.component, t.field, index, slot.file});
      list.push_back(std::move(slot.value));
    }
    // Creates "fields" and the field itself when the component's entry had neither.
    out_.doc[t.component]["fields"][t.field] = std::move(list);
  }

  SceneAssembly out_;
  std::vector<std::string> chain_;
  std::map<std::string, std::string> included_by_;  // each included file -> the file that named it
  size_t objects_ = 0;
  std::vector<Pending> children_of_, records_;
  std::vector<Target> targets_;
};

}  // namespace

std::optional<FileStamp> stamp_file(const std::filesystem::path& path) {
  // With an error_code these calls report failure instead of throwing, so a file that is missing
  // or vanishes between the two gives nullopt. SceneCache::find then sees no match and drops the
  // cached scene.
  std::error_code ec;
  FileStamp s;
  s.path = path;
  s.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  s.modified = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return s;
}

std::string syntax_error_text(const std::string& text, const nlohmann::json::parse_error& e) {
  const size_t byte = e.byte > 0 ? e.byte - 1 : 0;
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  const std::string what = e.what();
  // The library's message starts with its own exception id and position, up to the first ": ".
  // That part is cut off because the line and column are already given here.
  return "syntax error at line " + std::to_string(line) + ", column " + std::to_string(col) + ": " +
         what.substr(what.find(':') + 2);
}

SceneAssembly assemble_scene(const std::string& file, const std::string& text) {
  Assembler a;
  a.start();
  // The top file goes into the chain under its normal name, since include compares normal names;
  // otherwise an include leading back to it could be missed.
  a.gather(normal_name(file), parse_scene_text(file, text));
  return a.finish();
}

}  // namespace zr

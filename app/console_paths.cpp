// Object paths and field expressions: "tag:Player/Seat", "Canvas/Timer.Text.text",
// "Manager.Zorvo_GameManager._levelHandler[0].Timer", "Car.Rigidbody.velocity.x".
#include "app/console_parts.h"

namespace zr {

using nlohmann::json;

// The tag form cuts at the first '/': in "tag:Player/Seat" it sits at index 10, so the tag is the
// 6 characters from index 4, "Player", and "Seat" is looked up below that object. A null error
// pointer asks for a quiet lookup, which is how callers probe for a path.
Object* Console::find(const std::string& path, std::string* error) {
  Object* o = nullptr;
  if (path.rfind("tag:", 0) == 0) {
    // "tag:Player/Seat": the tag runs to the first '/', the rest is a path below it.
    const size_t slash = path.find('/', 4);
    o = engine_.find_with_tag(path.substr(4, slash == std::string::npos ? std::string::npos : slash - 4));
    // An unknown tag skips this step and falls through to the shared error below, so the message
    // names the full path, tag included.
    if (o && slash != std::string::npos) o = o->find(std::string_view(path).substr(slash + 1));
  } else {
    o = engine_.find_path(path);
  }
  if (!o && error) *error = "no object at '" + path + "'";
  return o;
}

namespace console_parts {

namespace {

// "A.B.C" split at every dot.
std::vector<std::string> dotted(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    // The loop runs one past the end so that the last part is closed as well. Two dots in a row
    // give an empty part between them.
    if (i == text.size() || text[i] == '.') {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

std::string joined(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) s += (i > from ? "." : "") + parts[i];
  return s;
}

// Object names may hold dots: the longest prefix that names an object wins, looked for
// from the longest down. Returns the number of parts the object path takes, 0 if none.
size_t object_prefix(Console& con, const std::vector<std::string>& parts, size_t keep, Object** out) {
  // The caller must have checked that there are at least keep parts, since the unsigned
  // subtraction would wrap otherwise. With "A.B.C.D" and keep 2 it tries "A.B", then "A"; the last
  // two parts stay reserved for what follows the object. A miss is expected here, so find gets no
  // error string.
  for (size_t k = parts.size() - keep; k >= 1; --k) {
    if (Object* o = con.find(joined(parts, 0, k), nullptr)) {
      *out = o;
      return k;
    }
  }
  return 0;
}

bool component_of(Object* o, const std::string& path, const std::string& cname, FieldRef* out,
                  std::string* error) {
  const ClassInfo* cls = Registry::global().find(cname);
  if (!cls) {
    *error = "unknown component '" + cname + "'";
    return false;
  }
  out->object = o;
  // For a class that stands for the object itself, component is left as it was. Callers pass a
  // fresh FieldRef and take a null component to mean the object.
  if (!cls->is_object) {
    out->component = o->get_component(*cls);
    if (!out->component) {
      *error = "object '" + path + "' has no " + cname;
      return false;
    }
  }
  return true;
}

}  // namespace

// The word includes its dot: ".y" gives 1, while "y" and ".xy" give -1.
int axis_index(const std::string& word) {
  if (word.size() != 2 || word[0] != '.') return -1;
  switch (word[1]) {
    case 'x': return 0;
    case 'y': return 1;
    case 'z': return 2;
    case 'w': return 3;
    default: return -1;
  }
}

// "Manager.Zorvo_GameManager._levelHandler[0].Timer" has four parts. If "Manager" is the longest
// object found, k is 1, the component is part 1 and the tail is "_levelHandler[0].Timer", which
// splits into the field "_levelHandler" and the rest "[0].Timer" for walk.
bool split_target(Console& con, const std::string& text, bool want_op, FieldRef* out, std::string* error) {
  const auto parts = dotted(text);
  if (parts.size() < 3) {
    *error = "expected PATH.Component." + std::string(want_op ? "Operation" : "field") + ", got '" + text + "'";
    return false;
  }
  Object* o = nullptr;
  // Keeping two parts back guarantees that parts[k] exists and that the tail has at least one
  // part.
  const size_t k = object_prefix(con, parts, 2, &o);
  if (!k) {
    *error = "no object for '" + text + "'";
    return false;
  }
  const std::string& cname = parts[k];
  if (!component_of(o, joined(parts, 0, k), cname, out, error)) return false;
  const std::string tail = joined(parts, k + 1, parts.size());
  // An operation is handed back by name alone; whether the component has it is not checked here.
  if (want_op) {
    out->op = tail;
    return true;
  }
  const size_t cut = tail.find_first_of(".[");
  const std::string fname = tail.substr(0, cut);
  out->rest = cut == std::string::npos ? "" : tail.substr(cut);
  // Without a component the class is looked up again by name. The result can be dereferenced
  // because component_of has already found that name.
  const ClassInfo& cls = out->component ? out->component->class_info() : *Registry::global().find(cname);
  out->field = cls.field(fname);
  if (!out->field) {
    *error = cname + " has no field '" + fname + "'";
    return false;
  }
  return true;
}

// The two outputs are written only on success. One part is held back for the component, against
// two in split_target, as no field follows.
bool split_component(Console& con, const std::string& text, Object** object, Component** component,
                     std::string* error) {
  const auto parts = dotted(text);
  if (parts.size() < 2) {
    *error = "expected PATH.Component, got '" + text + "'";
    return false;
  }
  Object* o = nullptr;
  const size_t k = object_prefix(con, parts, 1, &o);
  if (!k) {
    *error = "no object for '" + text + "'";
    return false;
  }
  // Everything after the object is the component's name.
  const std::string cname = joined(parts, k, parts.size());
  FieldRef ref;
  if (!component_of(o, joined(parts, 0, k), cname, &ref, error)) return false;
  if (!ref.component) {
    *error = "GameObject is the object itself, not a component; use active";
    return false;
  }
  *object = o;
  *component = ref.component;
  return true;
}

// Steps through rest one "[n]" or ".name" at a time and returns a pointer into v, so the result
// lives only as long as v keeps its shape. An empty rest gives v itself.
json* walk(json& v, const std::string& rest, std::string* error) {
  json* cur = &v;
  size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] == '[') {
      const size_t close = rest.find(']', i);
      if (close == std::string::npos) {
        *error = "no ']' after '" + rest.substr(i) + "'";
        return nullptr;
      }
      double idx;
      // The range is tested before the last comparison casts to size_t, since casting a value that
      // does not fit is undefined. That comparison turns down fractions: 1.5 becomes 1 and no
      // longer matches.
      if (!parse_number(rest.substr(i + 1, close - i - 1), &idx) || !cur->is_array() || idx < 0 ||
          idx >= static_cast<double>(cur->size()) || idx != static_cast<double>(static_cast<size_t>(idx))) {
        *error = "index " + rest.substr(i, close - i + 1) + " is outside the array";
        return nullptr;
      }
      cur = &(*cur)[static_cast<size_t>(idx)];
      i = close + 1;
    } else if (rest[i] == '.') {
      const size_t end = rest.find_first_of(".[", i + 1);
      const std::string key = rest.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      const int axis = axis_index("." + key);
      // An axis beyond the array's length, such as ".w" on three elements, drops through to the
      // "no member" error.
      if (cur->is_array() && axis >= 0 && static_cast<size_t>(axis) < cur->size()) {
        cur = &(*cur)[static_cast<size_t>(axis)];  // one element of a vector
      } else if (cur->is_object() && cur->contains(key)) {
        // The contains test above matters: operator[] on a mutable json object would insert a
        // missing key as null.
        cur = &(*cur)[key];
      } else {
        *error = "no member '" + key + "'";
        return nullptr;
      }
      i = end == std::string::npos ? rest.size() : end;
    } else {
      *error = "cannot read '" + rest.substr(i) + "' after the field";
      return nullptr;
    }
  }
  return cur;
}

namespace {
// Resolves references immediately (the console works on a live scene).
class LiveContext final : public SerialContext {
 public:
  explicit LiveContext(Engine& e) : engine_(e) {}
  // The codecs report bad values through this exception. Neither field_value nor set_field_value
  // catches it, so it reaches their callers.
  [[noreturn]] void fail(const std::string& problem) override { throw std::runtime_error(problem); }
  void defer(std::function<void()> f) override { f(); }
  Object* find_object(std::string_view path) override { return engine_.find_path(path); }
  std::string object_path(const Object* o) override { return o ? o->path() : std::string(); }
  void push_field(std::string_view) override {}
  void pop_field() override {}

 private:
  Engine& engine_;
};
}  // namespace

// The ref must hold both a field and a component. The JSON covers the whole field; ref.rest is
// left for the caller to walk.
json field_value(Console& con, const FieldRef& ref) {
  LiveContext ctx(con.engine());
  return ref.field->codec->write(ref.field->address(ref.component), ctx);
}

// Reads value into the whole field and ignores ref.rest. To change one element, take field_value,
// alter the slot that walk finds and pass the whole back.
void set_field_value(Console& con, const FieldRef& ref, const json& value) {
  LiveContext ctx(con.engine());
  ref.field->codec->read(ref.field->address(ref.component), value, ctx);
}

}  // namespace console_parts
}  // namespace zr

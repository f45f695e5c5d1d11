/*
 * Converts fields to and from JSON, and copies them, through Codec objects that work on untyped
 * addresses. Plain values are converted on the spot, while references are stored as object paths
 * and looked up in callbacks given to ctx.defer. Copying takes a map from originals to copies, so
 * a reference to something in the map follows it to the copy and other references stay as they
 * were. The record functions at the end walk a field table and hand each field to its codec. The
 * code after a ctx.fail call relies on that call not returning.
 */
#include "platform/core/codec.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/json_limits.h"
#include "platform/core/events.h"
#include "platform/core/object.h"

namespace zr::detail {

using nlohmann::json;

namespace {
// Serves types that need only a conversion each way. The casts are unchecked, so the field address
// must really hold a T. The conversion finishes before the assignment, so a read that fails leaves
// the old value in place.
template <class T>
struct ValueCodec final : Codec {
  std::string name;
  std::function<T(const json&, SerialContext&)> from;
  std::function<json(const T&)> to;
  ValueCodec(std::string n, decltype(from) f, decltype(to) t)
      : name(std::move(n)), from(std::move(f)), to(std::move(t)) {}
  std::string type_name() const override { return name; }
  void read(void* field, const json& v, SerialContext& ctx) const override { *static_cast<T*>(field) = from(v, ctx); }
  json write(const void* field, SerialContext&) const override { return to(*static_cast<const T*>(field)); }
  // The map is ignored because these values hold no references to redirect.
  void copy(const void* src, void* dst, const CopyMap&) const override {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
  }
};

// Shared by the float, vector, rotation and colour codecs, so they all refuse the same values;
// `what` is only wording for the message.
float number(const json& v, SerialContext& ctx, const char* what) {
  if (!v.is_number()) ctx.fail(std::string("expected ") + what + ", got " + quote_value(v));
  // A double past a float's range would turn into infinity (and the cast is undefined).
  const double d = v.get<double>();
  // Negating <= rather than testing > makes a NaN fail too. A value such as 1e39 is refused, as
  // FLT_MAX is about 3.4e38.
  if (!(std::fabs(d) <= FLT_MAX)) ctx.fail(std::string("expected ") + what + " a float can hold, got " + quote_value(v));
  return static_cast<float>(d);
}
// The length must match exactly: vec<3> refuses two numbers as well as four, and never fills in
// missing ones.
template <int N>
glm::vec<N, float> vec(const json& v, SerialContext& ctx) {
  if (!v.is_array() || v.size() != N) ctx.fail("expected an array of " + std::to_string(N) + " numbers, got " + quote_value(v));
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) out[i] = number(v[i], ctx, "a number");
  return out;
}
template <int N>
json vec_json(const glm::vec<N, float>& v) {
  json a = json::array();
  for (int i = 0; i < N; ++i) a.push_back(v[i]);
  return a;
}
}  // namespace

// Like the other static codecs here, this one is built on the first call and the same pointer is
// returned afterwards. Sharing it works because a codec keeps nothing about the read or write
// under way.
const Codec* bool_codec() {
  static ValueCodec<bool> c(
      "bool",
      [](const json& v, SerialContext& ctx) {
        if (!v.is_boolean()) ctx.fail("expected true or false, got " + quote_value(v));
        return v.get<bool>();
      },
      [](const bool& b) { return json(b); });
  return &c;
}

const Codec* int_codec() {
  static ValueCodec<int32_t> c(
      "int",
      [](const json& v, SerialContext& ctx) {
        if (v.is_number_integer()) {
          const auto x = v.get<int64_t>();
          if (x < INT32_MIN || x > INT32_MAX) ctx.fail("integer out of range: " + quote_value(v));
          return static_cast<int32_t>(x);
        }
        // Whole numbers written as floats are accepted, so 3.0 reads as 3 and 3.5 falls through to
        // the failure. The magnitude test comes before the cast, which would be undefined for a
        // value outside the int range.
        if (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>() && std::abs(v.get<double>()) < 2147483647.0)
          return static_cast<int32_t>(v.get<double>());
        ctx.fail("expected an integer, got " + quote_value(v));
        return 0;
      },
      [](const int32_t& i) { return json(i); });
  return &c;
}

const Codec* float_codec() {
  static ValueCodec<float> c(
      "float", [](const json& v, SerialContext& ctx) { return number(v, ctx, "a number"); },
      [](const float& f) { return json(f); });
  return &c;
}

const Codec* double_codec() {
  static ValueCodec<double> c(
      "double",
      [](const json& v, SerialContext& ctx) {
        // There is no range test as in number(), since the JSON library already holds its floats
        // as doubles.
        if (!v.is_number()) ctx.fail("expected a number, got " + quote_value(v));
        return v.get<double>();
      },
      [](const double& d) { return json(d); });
  return &c;
}

const Codec* string_codec() {
  static ValueCodec<std::string> c(
      "string",
      [](const json& v, SerialContext& ctx) {
        if (!v.is_string()) ctx.fail("expected a string, got " + quote_value(v));
        return v.get<std::string>();
      },
      [](const std::string& s) { return json(s); });
  return &c;
}

const Codec* vec2_codec() {
  static ValueCodec<Vec2> c("vec2", [](const json& v, SerialContext& ctx) { return vec<2>(v, ctx); },
                            [](const Vec2& x) { return vec_json<2>(x); });
  return &c;
}
const Codec* vec3_codec() {
  static ValueCodec<Vec3> c("vec3", [](const json& v, SerialContext& ctx) { return vec<3>(v, ctx); },
                            [](const Vec3& x) { return vec_json<3>(x); });
  return &c;
}
const Codec* vec4_codec() {
  static ValueCodec<Vec4> c("vec4", [](const json& v, SerialContext& ctx) { return vec<4>(v, ctx); },
                            [](const Vec4& x) { return vec_json<4>(x); });
  return &c;
}

const Codec* quat_codec() {
  // Euler degrees [x, y, z] or a quaternion [x, y, z, w]; written as a quaternion (exact).
  static ValueCodec<Quat> c(
      "rotation",
      [](const json& v, SerialContext& ctx) -> Quat {
        // The array length picks the form. Anything that is not three long goes to vec<4>, which
        // reports whatever is not exactly four numbers.
        if (v.is_array() && v.size() == 3) return euler_degrees(vec<3>(v, ctx));
        const Vec4 q = vec<4>(v, ctx);
        // The file puts w last but the constructor takes it first, so [0, 0, 0, 1] becomes Quat(1,
        // 0, 0, 0). Normalizing lets hand-written values be of another length: [0, 0, 0, 2] gives
        // the same rotation.
        return glm::normalize(Quat(q.w, q.x, q.y, q.z));
      },
      [](const Quat& q) { return json::array({q.x, q.y, q.z, q.w}); });
  return &c;
}

const Codec* color_codec() {
  static ValueCodec<Color> c(
      "colour",
      [](const json& v, SerialContext& ctx) -> Color {
        if (v.is_string()) {
          const std::string s = v.get<std::string>();
          // The sizes count the '#', so they stand for six or eight digits.
          if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned long x = 0;
            try {
              x = std::stoul(s.substr(1), nullptr, 16);
            } catch (...) {
              ctx.fail("bad colour " + s);
            }
            // Six digits carry no alpha, so they move up a byte and get a full one: #ff8000
            // becomes 0xff8000ff. Both forms then unpack with the same shifts, here to 1, 128/255,
            // 0 and 1.
            if (s.size() == 7) x = (x << 8) | 0xff;
            return Color{((x >> 24) & 0xff) / 255.0f, ((x >> 16) & 0xff) / 255.0f, ((x >> 8) & 0xff) / 255.0f,
                         (x & 0xff) / 255.0f};
          }
          ctx.fail("bad colour " + s + " (use #rrggbb, #rrggbbaa or [r, g, b, a])");
        }
        // Three numbers mean an opaque colour. Array components are kept as given, neither divided
        // by 255 nor limited to 0..1.
        if (v.is_array() && v.size() == 3) {
          const Vec3 x = vec<3>(v, ctx);
          return Color{x.r, x.g, x.b, 1};
        }
        const Vec4 x = vec<4>(v, ctx);
        return Color{x.r, x.g, x.b, x.a};
      },
      [](const Color& x) { return json::array({x.r, x.g, x.b, x.a}); });
  return &c;
}

namespace {
// Stores a handle as the path of its object, with null for no object.
struct ObjectRefCodec final : Codec {
  std::string type_name() const override { return "object reference"; }
  void read(void* field, const json& v, SerialContext& ctx) const override {
    auto* h = static_cast<Handle<Object>*>(field);
    // Cleared before anything else, so null means no reference and the handle does not show an old
    // object while the lookup is pending.
    h->reset();
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail("expected an object path, got " + quote_value(v));
    const std::string path = v.get<std::string>();
    // The callback holds the handle's address and a reference to ctx. The field must therefore not
    // move, and both must stay alive, until the deferred work has run.
    ctx.defer([h, path, &ctx] {
      Object* o = ctx.find_object(path);
      if (!o) ctx.fail("no object at path '" + path + "'");
      *h = o;
    });
  }
  json write(const void* field, SerialContext& ctx) const override {
    const Object* o = static_cast<const Handle<Object>*>(field)->get();
    if (!o) return nullptr;
    const std::string p = ctx.object_path(o);
    // An object without a path is written as null, the same as an empty handle, so it reads back
    // as no reference.
    return p.empty() ? json(nullptr) : json(p);
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override {
    Object* s = static_cast<const Handle<Object>*>(src)->get();
    // If the target is in the map, the new handle points at its copy; otherwise it keeps pointing
    // at the original, which both sides then share.
    auto it = map.find(s);
    *static_cast<Handle<Object>*>(dst) = it == map.end() ? s : static_cast<Object*>(it->second);
  }
};

// Also stores an object path, that of the component's owner. Which component on that object is
// meant is not written; `pick` finds it again on reading. `type` serves only for names and
// messages.
struct ComponentRefCodec final : Codec {
  std::string type;
  std::function<Component*(Object&)> pick;
  std::string type_name() const override { return type + " reference"; }
  void read(void* field, const json& v, SerialContext& ctx) const override {
    auto* h = static_cast<Handle<Component>*>(field);
    h->reset();
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail("expected the path of an object with a " + type + ", got " + quote_value(v));
    const std::string path = v.get<std::string>();
    // Captures `this` as well, so the codec itself must outlive the deferred work;
    // component_ref_codec never frees the ones it makes.
    ctx.defer([this, h, path, &ctx] {
      Object* o = ctx.find_object(path);
      if (!o) ctx.fail("no object at path '" + path + "'");
      Component* c = pick(*o);
      if (!c) ctx.fail("object '" + path + "' has no " + type);
      *h = c;
    });
  }
  json write(const void* field, SerialContext& ctx) const override {
    const Component* c = static_cast<const Handle<Component>*>(field)->get();
    if (!c) return nullptr;
    const std::string p = ctx.object_path(&c->object());
    return p.empty() ? json(nullptr) : json(p);
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override {
    Component* s = static_cast<const Handle<Component>*>(src)->get();
    auto it = map.find(s);
    *static_cast<Handle<Component>*>(dst) = it == map.end() ? s : static_cast<Component*>(it->second);
  }
};

// The operation's declared kind, not the JSON's own type, decides what is accepted. The int, bool
// and string cases go through the field codecs so that arguments obey the same checks as fields.
Arg arg_from_json(const json& v, ArgKind kind, SerialContext& ctx) {
  switch (kind) {
    case ArgKind::None:
      if (!v.is_null()) ctx.fail("operation takes no argument, got " + quote_value(v));
      return {};
    case ArgKind::Int: {
      int32_t i = 0;
      int_codec()->read(&i, v, ctx);
      return i;
    }
    case ArgKind::Float: return number(v, ctx, "a number");
    case ArgKind::Bool: {
      bool b = false;
      bool_codec()->read(&b, v, ctx);
      return b;
    }
    case ArgKind::String: {
      std::string s;
      string_codec()->read(&s, v, ctx);
      return s;
    }
    // Gives an empty handle without looking at the value. EventListCodec::read checks the path and
    // fills the handle in its deferred callback.
    case ArgKind::Object: return Handle<Object>();  // resolved by the caller
  }
  return {};
}

// The std::get calls rely on ArgKind listing its kinds in the order of the Arg variant's
// alternatives, because arg_kind is just the variant's index. If the two orders differed, std::get
// would throw.
json arg_to_json(const Arg& a, SerialContext& ctx) {
  switch (arg_kind(a)) {
    case ArgKind::None: return nullptr;
    case ArgKind::Int: return std::get<int32_t>(a);
    case ArgKind::Float: return std::get<float>(a);
    case ArgKind::Bool: return std::get<bool>(a);
    case ArgKind::String: return std::get<std::string>(a);
    case ArgKind::Object: {
      const Object* o = std::get<Handle<Object>>(a).get();
      return o ? json(ctx.object_path(o)) : json(nullptr);
    }
  }
  return nullptr;
}

// Reads and writes a list of named calls. Class, operation and plain arguments are settled while
// reading; the target and an object argument wait for the deferred lookup.
struct EventListCodec final : Codec {
  std::string type_name() const override { return "event list"; }
  void read(void* field, const json& v, SerialContext& ctx) const override {
    auto* list = static_cast<EventList*>(field);
    list->calls().clear();
    if (v.is_null()) return;
    if (!v.is_array()) ctx.fail("expected an array of calls {target, component, op, arg}");
    // Sized once, before any callback is made. The callbacks find their call by list address and
    // index, so the list must not be shortened or reordered until they have run.
    list->calls().resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.push_field("[" + std::to_string(i) + "]");
      const json& c = v[i];
      if (!c.is_object() || !c.contains("target") || !c.contains("op"))
        ctx.fail("a call needs \"target\" and \"op\" (and \"component\" unless it is GameObject)");
      // Refusing unknown keys means a misspelt "args" is reported instead of being dropped
      // silently.
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
          ctx.fail("unknown key '" + it.key() + "' in a call");
      const std::string cls_name = c.value("component", std::string("GameObject"));
      const ClassInfo* cls = Registry::global().find(cls_name);
      if (!cls) ctx.fail("unknown component '" + cls_name + "'");
      if (!c["op"].is_string()) ctx.fail("\"op\" must be a string");
      const std::string op_name = c["op"].get<std::string>();
      const OpInfo* op = cls->op(op_name);
      if (!op) ctx.fail("unknown operation '" + op_name + "' of " + cls_name);
      EventCall& call = list->calls()[i];
      // The call keeps pointers to the class and operation descriptions, not copies, so those must
      // outlive the list.
      call.cls = cls;
      call.op = op;
      // A missing argument becomes null. That suits an operation taking none and leaves an object
      // argument empty, but an int, float, bool or string operation fails on it.
      const json arg = c.value("arg", json());
      call.arg = arg_from_json(arg, op->arg, ctx);
      if (!c["target"].is_string()) ctx.fail("\"target\" must be an object path");
      const std::string target = c["target"].get<std::string>();
      // The path and the argument are captured by value, so this callback does not depend on the
      // JSON document still being there.
      ctx.defer([list, i, target, arg, op, cls, &ctx] {
        Object* o = ctx.find_object(target);
        if (!o) ctx.fail("no object at path '" + target + "'");
        // A class marked is_object acts on the object itself, so there is no component to look
        // for.
        if (!cls->is_object && !o->get_component(*cls)) ctx.fail("object '" + target + "' has no " + cls->name);
        list->calls()[i].target = o;
        if (op->arg == ArgKind::Object && !arg.is_null()) {
          if (!arg.is_string()) ctx.fail("object argument must be a path");
          Object* a = ctx.find_object(arg.get<std::string>());
          if (!a) ctx.fail("no object at path '" + arg.get<std::string>() + "'");
          list->calls()[i].arg = Handle<Object>(a);
        }
      });
      ctx.pop_field();
    }
  }
  json write(const void* field, SerialContext& ctx) const override {
    json out = json::array();
    for (const auto& call : static_cast<const EventList*>(field)->calls()) {
      json c;
      const Object* t = call.target.get();
      c["target"] = t ? json(ctx.object_path(t)) : json(nullptr);
      // Left out for an object class, which read takes to be GameObject when the key is absent.
      if (call.cls && !call.cls->is_object) c["component"] = call.cls->name;
      c["op"] = call.op ? call.op->name : "";
      if (arg_kind(call.arg) != ArgKind::None) c["arg"] = arg_to_json(call.arg, ctx);
      out.push_back(std::move(c));
    }
    return out;
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override {
    auto& d = *static_cast<EventList*>(dst);
    // The whole list is copied first, bringing over classes, operations and plain arguments; the
    // loop then only redirects references.
    d = *static_cast<const EventList*>(src);
    for (auto& call : d.calls()) {
      auto it = map.find(call.target.get());
      if (it != map.end()) call.target = static_cast<Object*>(it->second);
      // get_if gives null for other kinds of argument, so only an object argument is looked up,
      // separately from the target: either one may be in the map without the other.
      if (auto* h = std::get_if<Handle<Object>>(&call.arg)) {
        auto jt = map.find(h->get());
        if (jt != map.end()) *h = static_cast<Object*>(jt->second);
      }
    }
  }
};
}  // namespace

const Codec* object_ref_codec() {
  static ObjectRefCodec c;
  return &c;
}

const Codec* event_list_codec() {
  static EventListCodec c;
  return &c;
}

const Codec* component_ref_codec(std::string type_name, std::function<Component*(Object&)> pick) {
  // One codec per component type; they live as long as the program.
  auto* c = new ComponentRefCodec();
  // Nothing is cached by type, so a second call with the same name allocates another codec.
  // Callers should keep the pointer.
  c->type = std::move(type_name);
  c->pick = std::move(pick);
  return c;
}

// Goes through the keys of the JSON, not the field table, so an unknown name is caught and a field
// that is absent keeps the value it already has. A null changes nothing at all. `self` must be the
// record type that the table describes.
void read_fields(const std::vector<RecordField>& fields, void* self, const json& v, SerialContext& ctx,
                 std::string_view owner) {
  if (v.is_null()) return;
  if (!v.is_object()) ctx.fail("expected an object of fields for " + std::string(owner));
  for (auto it = v.begin(); it != v.end(); ++it) {
    const RecordField* f = nullptr;
    for (const auto& cand : fields)
      if (cand.name == it.key()) f = &cand;
    if (!f) ctx.fail("unknown field '" + it.key() + "' of " + std::string(owner));
    // Pushed around the nested read so that ctx knows which field is being read; each push needs
    // its pop before the next key.
    ctx.push_field(it.key());
    f->codec->read(f->address(self), it.value(), ctx);
    ctx.pop_field();
  }
}

json write_fields(const std::vector<RecordField>& fields, const void* self, const void* defaults, SerialContext& ctx) {
  json out = json::object();
  for (const auto& f : fields) {
    json value = f.codec->write(f.address(const_cast<void*>(self)), ctx);
    // Values are compared as JSON, so no field type needs an equality operator of its own. If a
    // field and its default both write 5, the field is left out, and reading it back depends on
    // starting from the same defaults. With null defaults every field is written.
    if (defaults && value == f.codec->write(f.address(const_cast<void*>(defaults)), ctx)) continue;
    out[f.name] = std::move(value);
  }
  return out;
}

void copy_fields(const std::vector<RecordField>& fields, const void* src, void* dst, const CopyMap& map) {
  // One table gives the addresses on both sides, so src and dst must be the same record type. The
  // const_cast only satisfies address(); the codec still receives the source as const.
  for (const auto& f : fields) f.codec->copy(f.address(const_cast<void*>(src)), f.address(dst), map);
}

}  // namespace zr::detail

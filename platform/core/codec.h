#pragma once
// How a field type is read from and written to scene files, and copied with templates.
// Every scene-configurable field type has a Codec; CodecFor<T> picks it. Modules add
// codecs for their own types (clips, materials, controllers) by specialising CodecFor.
// Only the forward declarations of the JSON library are pulled in here, so component headers
// stay light; the codecs' bodies (and any file that reads or writes JSON) include
// <nlohmann/json.hpp> themselves.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace zr {

class Object;
class Component;
class EventList;

// Old -> new targets when a template tree is copied. References not in the map stay.
using CopyMap = std::unordered_map<const Tracked*, Tracked*>;

// What a codec needs from whoever is reading or writing (the scene file loader).
class SerialContext {
 public:
  virtual ~SerialContext() = default;
  // Reports a bad value; throws a SceneError naming file, object path and field.
  [[noreturn]] virtual void fail(const std::string& problem) = 0;
  // Runs after every object of the file exists (reference fixups).
  virtual void defer(std::function<void()> fixup) = 0;
  // Finds an object by path ("Root/Child", "@Template/Child"); nullptr when missing.
  virtual Object* find_object(std::string_view path) = 0;
  // Path of an object for writing a reference; empty when it cannot be named.
  virtual std::string object_path(const Object* object) = 0;
  // Field path for error messages.
  virtual void push_field(std::string_view name) = 0;
  virtual void pop_field() = 0;
};

struct Codec {
  virtual ~Codec() = default;
  virtual std::string type_name() const = 0;
  virtual void read(void* field, const nlohmann::json& value, SerialContext& ctx) const = 0;
  virtual nlohmann::json write(const void* field, SerialContext& ctx) const = 0;
  virtual void copy(const void* src, void* dst, const CopyMap& map) const = 0;
};

template <class T, class Enable = void>
struct CodecFor;  // CodecFor<T>::get() -> const Codec*

// ---- plain values ----------------------------------------------------------------
namespace detail {
const Codec* bool_codec();
const Codec* int_codec();
const Codec* float_codec();
const Codec* double_codec();
const Codec* string_codec();
const Codec* vec2_codec();
const Codec* vec3_codec();
const Codec* vec4_codec();
const Codec* quat_codec();
const Codec* color_codec();
const Codec* object_ref_codec();
const Codec* event_list_codec();
// Component references: resolved to the first component on the named object that passes
// the test; the JSON form is the object path, or {"object": path, "component": index}.
const Codec* component_ref_codec(std::string type_name, std::function<Component*(Object&)> pick);
// How a Handle<T> field is read and written as a plain component pointer.
struct HandleAccess {
  Component* (*get)(const void* field);
  void (*set)(void* field, Component* target);
};
// A typed handle field over a component reference codec; lives as long as the program.
const Codec* component_handle_codec(const Codec* ref, HandleAccess access);
}  // namespace detail

template <> struct CodecFor<bool> { static const Codec* get() { return detail::bool_codec(); } };
template <> struct CodecFor<int32_t> { static const Codec* get() { return detail::int_codec(); } };
template <> struct CodecFor<float> { static const Codec* get() { return detail::float_codec(); } };
template <> struct CodecFor<double> { static const Codec* get() { return detail::double_codec(); } };
template <> struct CodecFor<std::string> { static const Codec* get() { return detail::string_codec(); } };
template <> struct CodecFor<Vec2> { static const Codec* get() { return detail::vec2_codec(); } };
template <> struct CodecFor<Vec3> { static const Codec* get() { return detail::vec3_codec(); } };
template <> struct CodecFor<Vec4> { static const Codec* get() { return detail::vec4_codec(); } };
template <> struct CodecFor<Quat> { static const Codec* get() { return detail::quat_codec(); } };
template <> struct CodecFor<Color> { static const Codec* get() { return detail::color_codec(); } };
template <> struct CodecFor<Handle<Object>> { static const Codec* get() { return detail::object_ref_codec(); } };
template <> struct CodecFor<EventList> { static const Codec* get() { return detail::event_list_codec(); } };

template <class T>
  requires std::is_base_of_v<Component, T>
struct CodecFor<Handle<T>> {
  static const Codec* get();  // defined in component.h (needs Object)
};

// ---- arrays ----------------------------------------------------------------------
namespace detail {
// How the array codec reaches the elements of one vector type.
struct ArrayAccess {
  size_t (*size)(const void* vec);
  void (*reset)(void* vec, size_t n);  // n default elements
  void* (*at)(void* vec, size_t i);
};
// The codec of "array of <element>"; lives as long as the program.
const Codec* array_codec(const Codec* element, ArrayAccess access);
}  // namespace detail

template <class E>
struct CodecFor<std::vector<E>> {
  static const Codec* get() {
    static const Codec* c = detail::array_codec(
        CodecFor<E>::get(),
        {[](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); },
         [](void* v, size_t n) {
           auto& vec = *static_cast<std::vector<E>*>(v);
           vec.clear();
           vec.resize(n);
         },
         [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; }});
    return c;
  }
};

// ---- nested records: a struct with static void describe(RecordBuilder<R>&) ------------
struct RecordField {
  std::string name;
  const Codec* codec;
  std::function<void*(void*)> address;
};

template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::vector<RecordField>& out) : out_(out) {}
  template <class M>
  RecordBuilder& field(std::string name, M R::*member) {
    out_.push_back({std::move(name), CodecFor<M>::get(),
                    [member](void* self) -> void* { return &(static_cast<R*>(self)->*member); }});
    return *this;
  }

 private:
  std::vector<RecordField>& out_;
};

namespace detail {
// Shared by records and components: read/write/copy a list of fields of one object.
void read_fields(const std::vector<RecordField>& fields, void* self, const nlohmann::json& v, SerialContext& ctx,
                 std::string_view owner);
nlohmann::json write_fields(const std::vector<RecordField>& fields, const void* self, const void* defaults,
                            SerialContext& ctx);
void copy_fields(const std::vector<RecordField>& fields, const void* src, void* dst, const CopyMap& map);
}  // namespace detail

template <class R>
concept Record = requires(RecordBuilder<R>& b) { R::describe(b); };

namespace detail {
// The codec of a record type: its fields, and how to reset a value to the type's defaults.
// Reading starts from the defaults; writing gives every member, defaults too (the console and
// anything else that reads members back find them all; files stay small because a record
// field equal to its default is left out as a whole).
const Codec* record_codec(std::vector<RecordField> fields, void (*reset)(void* record));
}  // namespace detail

template <Record R>
struct CodecFor<R> {
  static const Codec* get() {
    static const Codec* c = [] {
      std::vector<RecordField> fields;
      RecordBuilder<R> b(fields);
      R::describe(b);
      return detail::record_codec(std::move(fields), [](void* r) { *static_cast<R*>(r) = R{}; });
    }();
    return c;
  }
};

}  // namespace zr

// Codecs built from other codecs: arrays, records and typed component handles. The header
// reaches them through small access tables so it needs no JSON bodies of its own.
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/codec.h"
#include "platform/core/component.h"

namespace zr::detail {

using nlohmann::json;

namespace {

// Works on an array through the access table alone: size, reset and at give all it needs, and the
// element codec handles what each address holds.
struct ArrayCodec final : Codec {
  const Codec* element;
  ArrayAccess access;
  ArrayCodec(const Codec* e, ArrayAccess a) : element(e), access(a) {}
  std::string type_name() const override { return "array of " + element->type_name(); }
  void read(void* field, const json& v, SerialContext& ctx) const override {
    if (!v.is_array()) ctx.fail("expected " + type_name());
    // The array is sized once before any element is read. A handle element keeps its address until
    // the deferred step, so resizing after this point could leave that address stale.
    access.reset(field, v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.push_field("[" + std::to_string(i) + "]");
      element->read(access.at(field, i), v[i], ctx);
      ctx.pop_field();
    }
  }
  json write(const void* field, SerialContext& ctx) const override {
    auto out = json::array();
    const size_t n = access.size(field);
    // The access table takes a mutable pointer, hence the cast; element->write receives the
    // address as const again.
    for (size_t i = 0; i < n; ++i) out.push_back(element->write(access.at(const_cast<void*>(field), i), ctx));
    return out;
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override {
    const size_t n = access.size(src);
    access.reset(dst, n);
    for (size_t i = 0; i < n; ++i) element->copy(access.at(const_cast<void*>(src), i), access.at(dst, i), map);
  }
};

struct RecordCodec final : Codec {
  std::vector<RecordField> fields;
  void (*reset)(void*);
  RecordCodec(std::vector<RecordField> f, void (*r)(void*)) : fields(std::move(f)), reset(r) {}
  std::string type_name() const override { return "record"; }
  void read(void* field, const json& v, SerialContext& ctx) const override {
    // Runs before the fields are read; the other way round it would undo what they had just
    // stored.
    reset(field);
    read_fields(fields, field, v, ctx, "record");
  }
  json write(const void* field, SerialContext& ctx) const override { return write_fields(fields, field, nullptr, ctx); }
  void copy(const void* src, void* dst, const CopyMap& map) const override { copy_fields(fields, src, dst, map); }
};

// Lets a codec that works on Handle<Component> serve a typed handle field, with access converting
// between the two on each get and set.
struct HandleCodec final : Codec {
  const Codec* inner;
  HandleAccess access;
  HandleCodec(const Codec* i, HandleAccess a) : inner(i), access(a) {}
  std::string type_name() const override { return inner->type_name(); }
  void read(void* field, const json& v, SerialContext& ctx) const override {
    // The inner codec resolves later (deferred); write through a shared slot.
    auto slot = std::make_shared<Handle<Component>>();
    inner->read(slot.get(), v, ctx);
    const auto set = access.set;
    // Queued after inner->read so that the inner codec's own deferred step is already in line. The
    // captured slot keeps the shared handle alive until then, but field is a raw address that must
    // still be valid and unmoved.
    ctx.defer([slot, field, set] { set(field, slot->get()); });
  }
  json write(const void* field, SerialContext& ctx) const override {
    Handle<Component> h(access.get(field));
    return inner->write(&h, ctx);
  }
  void copy(const void* src, void* dst, const CopyMap& map) const override {
    Component* s = access.get(src);
    auto it = map.find(s);
    // A target copied in the same pass is swapped for its copy, while one outside the copied tree
    // is kept, so both trees then refer to the same outside component.
    access.set(dst, it == map.end() ? s : static_cast<Component*>(it->second));
  }
};

}  // namespace

const Codec* array_codec(const Codec* element, ArrayAccess access) { return new ArrayCodec(element, access); }

const Codec* record_codec(std::vector<RecordField> fields, void (*reset)(void*)) {
  return new RecordCodec(std::move(fields), reset);
}

// CodecFor in the header keeps the result in a function static, so it is made once for each handle
// type.
const Codec* component_handle_codec(const Codec* ref, HandleAccess access) { return new HandleCodec(ref, access); }

}  // namespace zr::detail

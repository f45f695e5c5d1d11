// Writing the running scene as scene JSON (scene_save.h): each object with what differs
// from its defaults.
#include "platform/scene/scene_save.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene/write_context.h"

namespace zr {

using nlohmann::json;

namespace {

json vec_json(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// Recurses depth first, so an object's JSON holds its whole subtree, with components and children
// in their running order.
json save_object(const Object& o, WriteContext& ctx) {
  json j;
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  if (!o.active_self()) j["active"] = false;
  if (o.kept_on_load()) j["keep"] = true;
  if (o.local_position() != Vec3(0)) j["position"] = vec_json(o.local_position());
  const Quat q = o.local_rotation();
  // The constructor takes w first but the array puts it last: a half turn about x, Quat(0, 1, 0,
  // 0), is written as [1, 0, 0, 0].
  if (q != Quat(1, 0, 0, 0)) j["rotation"] = json::array({q.x, q.y, q.z, q.w});
  if (o.local_scale() != Vec3(1)) j["scale"] = vec_json(o.local_scale());
  json comps = json::array();
  for (const auto& c : o.components()) {
    const ClassInfo& cls = c->class_info();
    json cj;
    cj["type"] = cls.name;
    if (!c->enabled()) cj["enabled"] = false;
    // A fresh instance supplies the defaults to compare with, so a changed initial value in the
    // class also changes which fields get written.
    const auto defaults = cls.create();
    json fields = detail::write_fields(cls.fields, static_cast<const Component*>(c.get()),
                                       static_cast<const Component*>(defaults.get()), ctx);
    if (!fields.empty()) cj["fields"] = std::move(fields);
    // Added even when no field differs, since the entry itself records that the object has this
    // component.
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  json children = json::array();
  for (size_t i = 0; i < o.child_count(); ++i) children.push_back(save_object(*o.child(i), ctx));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

json save_scene(Engine& engine) {
  // One context serves the whole save; its fail() throws, so one unwritable field ends the save
  // with no partial result.
  WriteContext ctx;
  json out;
  json templates = json::array();
  for (const auto& t : engine.template_roots()) templates.push_back(save_object(*t, ctx));
  if (!templates.empty()) out["templates"] = std::move(templates);
  json objects = json::array();
  for (const auto& o : engine.roots()) objects.push_back(save_object(*o, ctx));
  // Unlike templates, written even when empty, as [].
  out["objects"] = std::move(objects);
  return out;
}

}  // namespace zr

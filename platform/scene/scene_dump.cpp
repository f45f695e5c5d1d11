/*
 * Writes the templates and then the scene's root objects as text by walking each tree and
 * appending to one string. Each line starts with the object's path, so it can be read on its own.
 * Field values go through their codec into JSON and then through write_value(), which formats
 * floats the same way as the transforms.
 */
#include "platform/scene/scene_dump.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/scene/write_context.h"
#include "platform/core/registry.h"

namespace zr {

namespace {

using nlohmann::json;

// Floats come from 32-bit fields: seven significant digits say all they hold and keep the
// text the same whatever the last bits of a conversion were.
std::string number(double v) {
  if (v == 0) return "0";  // no "-0"
  char buf[32];
  // A float 0.1 widened to double is 0.10000000149..., and prints as 0.1.
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

// Compact JSON with rounded floats; object keys come sorted, as nlohmann keeps them.
void write_value(const json& v, std::string& out) {
  switch (v.type()) {
    case json::value_t::number_float:
      out += number(v.get<double>());
      break;
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        write_value(e, out);
      }
      out += ']';
      break;
    }
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        // Dumping the key as a JSON string adds its quotes and escapes.
        out += json(it.key()).dump();
        out += ':';
        write_value(it.value(), out);
      }
      out += '}';
      break;
    }
    default:
      // Strings, integers, booleans and null print as the library writes them; line breaks inside
      // strings come out escaped, so a value stays on its line.
      out += v.dump();
  }
}

std::string vec(float x, float y, float z) { return number(x) + " " + number(y) + " " + number(z); }

void dump_object(const Object& o, WriteContext& ctx, std::string& out) {
  const std::string path = o.path();
  out += path + " active=" + (o.active_self() ? "1" : "0") + " tag=" + o.tag() + " keep=" + (o.kept_on_load() ? "1" : "0") + "\n";
  const Vec3 p = o.local_position();
  const Quat q = o.local_rotation();
  const Vec3 s = o.local_scale();
  // The quaternion is listed x y z w, with w last, the order scene files use.
  out += path + " position=" + vec(p.x, p.y, p.z) + " rotation=" + vec(q.x, q.y, q.z) + " " + number(q.w) +
         " scale=" + vec(s.x, s.y, s.z) + "\n";
  size_t index = 0;
  for (const auto& c : o.components()) {
    const ClassInfo& cls = c->class_info();
    // The index tells apart two components of the same class on one object.
    const std::string head = path + " [" + std::to_string(index++) + "] " + cls.name;
    out += head + " enabled=" + (c->enabled() ? "1" : "0") + "\n";
    for (const auto& f : cls.fields) {
      out += head + "." + f.name + " = ";
      // The cast only gives address() a non-const pointer; the result goes straight to the codec's
      // write().
      write_value(f.codec->write(f.address(const_cast<Component*>(c.get())), ctx), out);
      out += '\n';
    }
  }
  // Children follow all of their parent's components, in child order.
  for (size_t i = 0; i < o.child_count(); ++i) dump_object(*o.child(i), ctx, out);
}

}  // namespace

std::string dump_scene_tree(Engine& engine) {
  WriteContext ctx;
  std::string out;
  for (const auto& t : engine.template_roots()) dump_object(*t, ctx, out);
  for (const auto& o : engine.roots()) dump_object(*o, ctx, out);
  return out;
}

}  // namespace zr

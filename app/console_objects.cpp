// Making objects: spawn copies a template into the scene.
#include <cctype>

#include "app/console_parts.h"

namespace zr::console_parts {

namespace {

// Matches "at" in either letter case. The casts matter because tolower is undefined for negative
// char values.
bool is_at(const std::string& w) {
  return w.size() == 2 && std::tolower(static_cast<unsigned char>(w[0])) == 'a' &&
         std::tolower(static_cast<unsigned char>(w[1])) == 't';
}

ConsoleResult spawn_cmd(Console& con, const Args& a) {
  ZR_NEED(2);
  // Two words or four with "at" in third place; "spawn @Crate at" gets the usage error.
  if (a.size() != 2 && !(a.size() == 4 && is_at(a[2]))) return usage_error(a);
  std::string error;
  const Object* original = con.find(a[1], &error);
  if (!original) return fail(error);
  Object* copy = nullptr;
  if (a.size() == 4) {
    // The spot is resolved before anything is copied, so a wrong path fails without leaving a copy
    // in the scene.
    const Object* spot = con.find(a[3], &error);
    if (!spot) return fail(error);
    copy = con.engine().instantiate(*original, spot->position(), spot->rotation());
  } else {
    copy = con.engine().instantiate(*original);
  }
  return ok(copy->path());
}

}  // namespace

void add_object_commands(Table& t) {
  t["spawn"] = {"spawn TEMPLATE [at PATH]",
                "copies a template (@Name) into the scene, at an object's pose if given; prints the copy's path",
                spawn_cmd};
}

}  // namespace zr::console_parts

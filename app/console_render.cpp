// Drawing: render-pass lists the renderer's passes or switches one off and on, to see what
// each draws (or what a frame costs without it).
#include "app/console_parts.h"
#include "platform/render/render_system.h"

namespace zr::console_parts {

namespace {

ConsoleResult render_pass_cmd(Console& con, const Args& a) {
  if (a.size() > 3) return usage_error(a);
  RenderSystem* rs = con.engine().system<RenderSystem>();
  if (!rs) return fail("render-pass needs the game in a window; headless nothing is drawn");
  Renderer& r = rs->renderer();
  if (a.size() == 1) {
    std::string out;
    for (RenderPass* p : r.passes()) out += std::string(p->name()) + (p->enabled() ? " on\n" : " off\n");
    return ok(out);
  }
  RenderPass* pass = r.pass(a[1]);
  if (!pass) {
    std::string names;
    for (RenderPass* p : r.passes()) names += (names.empty() ? "" : ", ") + std::string(p->name());
    return fail("no render pass '" + a[1] + "' (the passes: " + names + ")");
  }
  if (a.size() == 2) return ok(pass->enabled() ? "on" : "off");
  if (a[2] != "on" && a[2] != "off") return usage_error(a);
  pass->set_enabled(a[2] == "on");
  return ok(std::string(pass->name()) + " " + a[2]);
}

}  // namespace

void add_render_commands(Table& t) {
  t["render-pass"] = {"render-pass [NAME [on|off]]",
                      "lists the renderer's passes, or prints / switches one (in a window only)", render_pass_cmd};
}

}  // namespace zr::console_parts
